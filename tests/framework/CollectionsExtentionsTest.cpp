// Get-or-create on maps and lists: existing entries are returned untouched, missing ones made once.
#include "framework/CollectionsExtentions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Framework::Collection::Extentions {
namespace {

// Checks the get-or-create helpers on maps and vectors, and the mapping of a vector into a new
// one. The helpers return references into the container, so the tests write through them and then
// read the container itself. Maps are searched by key, while vectors are searched with a predicate
// such as the id tests on Record.
struct Record {
    int id = 0;
    int count = 0;
};

TEST(CollectionsExtentionsTest, MapGetOrCreate) {
    std::map<std::string, std::vector<int>> map;
    CollectionsExtentions::GetOrCreate(map, "a").push_back(1);
    CollectionsExtentions::GetOrCreate(map, "a").push_back(2);
    // Both values arrive only if each call returns a reference to the stored vector; with a copy,
    // the push_back calls would be lost.
    EXPECT_EQ(map["a"], (std::vector<int>{1, 2}));

    std::unordered_map<int, std::string> names{{1, "one"}};
    int made = 0;
    // Counts its calls, so the test can tell a stored entry from one that was made again with the
    // same text.
    auto creator = [&](int key) {
        ++made;
        return std::string("n").append(std::to_string(key));
    };
    EXPECT_EQ(CollectionsExtentions::GetOrCreate(names, 1, creator), "one");
    EXPECT_EQ(CollectionsExtentions::GetOrCreate(names, 2, creator), "n2");
    EXPECT_EQ(CollectionsExtentions::GetOrCreate(names, 2, creator), "n2");
    // Of three lookups only the first one for key 2 runs the creator; key 1 was there from the
    // start.
    EXPECT_EQ(made, 1);
}

TEST(CollectionsExtentionsTest, ListGetOrCreateFindsTheFirstMatchOrAppends) {
    std::vector<Record> list{{1, 0}, {2, 0}, {2, 5}};
    Record& two = CollectionsExtentions::GetOrCreate(list, [](const Record& r) { return r.id == 2; },
                                                     [] { return Record{2, 9}; });
    EXPECT_EQ(two.count, 0) << "the first match";
    two.count = 3;
    EXPECT_EQ(list[1].count, 3);
    Record& seven = CollectionsExtentions::GetOrCreate(list, [](const Record& r) { return r.id == 7; },
                                                       [] { return Record{7, 1}; });
    EXPECT_EQ(list.size(), 4u);
    // The append may move the vector's storage, so `two` must not be used from here on; `seven`
    // already refers to the new place.
    EXPECT_EQ(&seven, &list.back());
}

TEST(CollectionsExtentionsTest, ToListMapsInOrder) {
    const std::vector<int> source{3, 1, 2};
    auto texts = CollectionsExtentions::ToList(source, [](int x) { return std::to_string(x * 10); });
    EXPECT_EQ(texts, (std::vector<std::string>{"30", "10", "20"}));
}

}  // namespace
}  // namespace Framework::Collection::Extentions
