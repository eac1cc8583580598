// Random picks: uniform choice, weighted choice with zero weights, and the empty cases.
#include "framework/CollectionsExtention.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace KLOFramework {
namespace {

// Checks random picks from a vector, both uniform and weighted, through the shared generator
// engine::Random::Global(). Each test seeds that generator first, so its run of draws repeats and
// the counts it checks stay the same. The weighted tests pass WeightOf as the selector that reads
// an item's weight. When nothing can be picked, the result is a default element instead of an
// error.
struct Weighted {
    std::string name;
    int weight = 0;
};

int WeightOf(const Weighted& w) { return w.weight; }

TEST(CollectionsExtentionTest, RandomElementCoversTheListAndEmptyGivesDefault) {
    engine::Random::Global().Seed(3);
    const std::vector<std::string> list{"a", "b", "c"};
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[CollectionsExtention::RandomElement(list)];
    // Three keys after 300 draws mean that the last index is reached too; a range short by one
    // would leave two.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(CollectionsExtention::RandomElement(std::vector<std::string>{}), "");
    EXPECT_EQ(CollectionsExtention::RandomElement(std::vector<int*>{}), nullptr);
}

TEST(CollectionsExtentionTest, WeightedPickNeverTakesZeroWeights) {
    engine::Random::Global().Seed(11);
    const std::vector<Weighted> items{{"a", 0}, {"b", 0}, {"c", 5}};
    for (int i = 0; i < 200; ++i) EXPECT_EQ(CollectionsExtention::RandomElementByWeight(items, WeightOf).name, "c");

    const std::vector<Weighted> none{{"a", 0}, {"b", 0}, {"c", 0}};
    // A total weight of 0 is treated like an empty list, so no zero-weight item is returned as a
    // fallback.
    EXPECT_EQ(CollectionsExtention::RandomElementByWeight(none, WeightOf).name, "");
    EXPECT_EQ(CollectionsExtention::RandomElementByWeight(std::vector<Weighted>{}, WeightOf).name, "");
}

TEST(CollectionsExtentionTest, WeightedPickFollowsTheWeights) {
    engine::Random::Global().Seed(5);
    const std::vector<Weighted> items{{"rare", 1}, {"none", 0}, {"common", 9}};
    std::map<std::string, int> seen;
    for (int i = 0; i < 5000; ++i) ++seen[CollectionsExtention::RandomElementByWeight(items, WeightOf).name];
    EXPECT_EQ(seen.count("none"), 0u);
    // The weights sum to 10, so "rare" is expected in 1/10 of 5000 draws, or 500. The standard
    // deviation is about 21, which puts both limits some seven deviations away.
    EXPECT_GT(seen["rare"], 350);
    EXPECT_LT(seen["rare"], 650);
    EXPECT_EQ(seen["rare"] + seen["common"], 5000);
}

}  // namespace
}  // namespace KLOFramework
