// Stats: Adds before Muls whatever the order added, removal by identity and by source, integer wrap.
#include "framework/Stat.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "framework/StatDouble.h"
#include "framework/StatFloat.h"
#include "framework/StatInt.h"
#include "framework/StatModifierDouble.h"
#include "framework/StatModifierFloat.h"
#include "framework/StatModifierInt.h"

namespace KLOFramework {
namespace {

// Checks how a stat combines its base value with modifiers, for int32_t, float and double alike.
// Compute builds a stat, adds the modifiers in the order listed and returns the value, so a test
// can state a whole case in one line. The result is (base + sum of Adds) * product of Muls,
// whatever the order of adding. Tests that remove modifiers work on a stat directly, because they
// need the shared pointers or source addresses again.
template <class S, class M, class T>
T Compute(T base, std::initializer_list<std::pair<StatModifierType, T>> mods) {
    S stat(base);
    for (auto [type, v] : mods) stat.AddModifier(std::make_shared<M>(v, type));
    return stat.Value();
}

TEST(StatTest, AddsApplyBeforeMulsWhateverTheOrder) {
    using enum StatModifierType;
    // (10 + 5) * 2 = 30; applying the modifiers in the order added would give 10 * 2 + 5 = 25.
    EXPECT_EQ((Compute<StatInt, StatModifierInt, int32_t>(10, {{Mul, 2}, {Add, 5}})), 30);
    EXPECT_FLOAT_EQ((Compute<StatFloat, StatModifierFloat, float>(10.f, {{Mul, 2.f}, {Add, 5.f}})), 30.f);
    EXPECT_DOUBLE_EQ((Compute<StatDouble, StatModifierDouble, double>(10.0, {{Mul, 2.0}, {Add, 5.0}})), 30.0);
    // All Adds come first even when mixed with Muls: (1 + 1 + 2) * 3 * 0.5 = 6.
    EXPECT_DOUBLE_EQ((Compute<StatDouble, StatModifierDouble, double>(1.0, {{Mul, 3.0}, {Add, 1.0}, {Mul, 0.5}, {Add, 2.0}})),
                     6.0);
}

TEST(StatTest, EdgeValues) {
    using enum StatModifierType;
    EXPECT_EQ((Compute<StatInt, StatModifierInt, int32_t>(10, {})), 10);
    EXPECT_FLOAT_EQ((Compute<StatFloat, StatModifierFloat, float>(10.f, {{Mul, 0.5f}})), 5.f);
    EXPECT_DOUBLE_EQ((Compute<StatDouble, StatModifierDouble, double>(10.0, {{Mul, 0.5}})), 5.0);
    EXPECT_EQ((Compute<StatInt, StatModifierInt, int32_t>(7, {{Mul, 0}})), 0);
    EXPECT_EQ((Compute<StatInt, StatModifierInt, int32_t>(7, {{Add, -7}})), 0);
    EXPECT_EQ((Compute<StatInt, StatModifierInt, int32_t>(INT_MAX, {{Add, 1}})), INT_MIN) << "32-bit wrap-around";
    // 65536 * 65536 is 2^32, whose low 32 bits are 0, so the product wraps as the sum does.
    EXPECT_EQ((Compute<StatInt, StatModifierInt, int32_t>(65536, {{Mul, 65536}})), 0);
}

TEST(StatTest, SameModifierTwiceCountsTwiceAndRemoveTakesOneOccurrence) {
    StatInt stat(1);
    auto add = std::make_shared<StatModifierInt>(2, StatModifierType::Add);
    stat.AddModifier(add);
    stat.AddModifier(add);
    // The list holds the same pointer twice and does not merge the entries: 1 + 2 + 2 = 5.
    EXPECT_EQ(stat.Value(), 5);
    stat.RemoveModifier(add);
    EXPECT_EQ(stat.Value(), 3);
    // An equal but different object is not that modifier.
    stat.RemoveModifier(std::make_shared<StatModifierInt>(2, StatModifierType::Add));
    EXPECT_EQ(stat.Value(), 3);
    stat.RemoveAllModifier();
    EXPECT_EQ(stat.Value(), 1);
}

TEST(StatTest, RemovingBySourceTakesOnlyThatObjectsModifiers) {
    // Only the addresses of these variables matter; they stand for the objects that grant the
    // modifiers.
    int sword = 0, shield = 0;
    StatDouble stat(10.0);
    stat.AddModifier(std::make_shared<StatModifierDouble>(5.0, StatModifierType::Add, &sword));
    stat.AddModifier(std::make_shared<StatModifierDouble>(2.0, StatModifierType::Mul, &sword));
    stat.AddModifier(std::make_shared<StatModifierDouble>(1.0, StatModifierType::Add, &shield));
    stat.AddModifier(std::make_shared<StatModifierDouble>(3.0, StatModifierType::Mul));
    // (10 + 5 + 1) * 2 * 3 = 96.
    EXPECT_DOUBLE_EQ(stat.Value(), 96.0);
    stat.RemoveAllModifierFromSource(&sword);
    // Both sword modifiers are gone, the Add and the Mul: (10 + 1) * 3 = 33.
    EXPECT_DOUBLE_EQ(stat.Value(), 33.0);
    // A null source is matched like any other: it removes the modifiers made without a source,
    // here the Mul by 3, and leaves 10 + 1 = 11.
    stat.RemoveAllModifierFromSource(nullptr);
    EXPECT_DOUBLE_EQ(stat.Value(), 11.0);
    ASSERT_EQ(stat.Modifiers().size(), 1u);
    EXPECT_EQ(stat.Modifiers()[0]->source, &shield);
}

TEST(StatTest, ReadingSortsTheListAndBaseCanChange) {
    StatInt stat;
    EXPECT_EQ(stat.Value(), 0);
    stat.SetBaseValue(4);
    stat.AddModifier(std::make_shared<StatModifierInt>(3, StatModifierType::Mul));
    stat.AddModifier(std::make_shared<StatModifierInt>(1, StatModifierType::Add));
    // (4 + 1) * 3 = 15. This read also sorts the list, which the checks on Modifiers() below
    // depend on.
    EXPECT_EQ(stat.Value(), 15);
    EXPECT_EQ(stat.BaseValue(), 4);
    // The Mul was added first, so finding the Add here shows that the sort changed the stored list
    // and not a copy.
    EXPECT_EQ(stat.Modifiers()[0]->type, StatModifierType::Add);
    // An Add orders before a Mul, and equal types compare as 0.
    EXPECT_EQ(Stat<int32_t>::CompareModifier(*stat.Modifiers()[0], *stat.Modifiers()[1]), -1);
    EXPECT_EQ(Stat<int32_t>::CompareModifier(*stat.Modifiers()[1], *stat.Modifiers()[0]), 1);
    EXPECT_EQ(Stat<int32_t>::CompareModifier(*stat.Modifiers()[0], *stat.Modifiers()[0]), 0);
}

}  // namespace
}  // namespace KLOFramework
