// The training layout: twelve named slots in reading order over the drawn board, eating spots out of
// drop reach of every slot, hints and the evolution area off at the start, and the look-ups.
#include "game/training/TrainingMap.h"

#include <gmock/gmock.h>

#include <cmath>

#include "tests/game/training/BoardFixture.h"

namespace Zorvale::testing {
namespace {

using engine::Vec3;

class TrainingMapTest : public BoardFixture {};

// The wooden board of the background, in world units.
constexpr float kBoardLeft = -4.6875f, kBoardRight = 4.6875f, kBoardTop = -0.3125f, kBoardBottom = -7.1875f;

TEST_F(TrainingMapTest, TwelveSlotsInReadingOrderSitOnTheDrawnBoard) {
    BootWith({});
    ASSERT_EQ(map()->SlotCount(), ZVConfig::CONST::BOARD_SLOT_COUNT);
    const float half = TrainingMap::kSlotSize / 2;
    for (int id = 0; id < map()->SlotCount(); ++id) {
        const engine::Transform* slot = map()->GetSlot(id);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->gameObject().Name(), "slot@" + std::to_string(id));
        EXPECT_EQ(engine().Find("slot@" + std::to_string(id)), &slot->gameObject());
        const Vec3 p = slot->Position();
        EXPECT_GE(p.x - half, kBoardLeft);
        EXPECT_LE(p.x + half, kBoardRight);
        EXPECT_LE(p.y + half, kBoardTop);
        EXPECT_GE(p.y - half, kBoardBottom);
        if (id % TrainingMap::kSlotColumns != 0) {  // right of its left neighbour, same row
            EXPECT_NEAR(p.x - map()->GetSlot(id - 1)->Position().x, TrainingMap::kSlotPitch, 1e-4f);
            EXPECT_NEAR(p.y, map()->GetSlot(id - 1)->Position().y, 1e-4f);
        }
        if (id >= TrainingMap::kSlotColumns) {  // below the slot above it
            EXPECT_NEAR(map()->GetSlot(id - TrainingMap::kSlotColumns)->Position().y - p.y, TrainingMap::kSlotPitch,
                        1e-4f);
        }
    }
    // Slot pitch beyond twice the drop reach would leave dead gaps; below it every board point is near a slot.
    EXPECT_LT(TrainingMap::kSlotPitch, 2 * ZVConfig::CONST::MIN_DISTANCE_PLACEDOWN);
}

TEST_F(TrainingMapTest, NoDropPointReachesBothAnEatingSpotAndABoardSlot) {
    BootWith({});
    const float reach = ZVConfig::CONST::MIN_DISTANCE_PLACEDOWN;
    for (StatType stat : {StatType::HP, StatType::Attack, StatType::Armor}) {
        const engine::Transform* spot = map()->GetEatSlot(stat);
        ASSERT_NE(spot, nullptr);
        for (int id = 0; id < map()->SlotCount(); ++id)
            EXPECT_GT(Vec3::Distance(spot->Position(), map()->GetSlot(id)->Position()), 2 * reach)
                << KLOFramework::KLOHelper::EnumName(stat) << " and slot " << id;
    }
}

TEST_F(TrainingMapTest, LookUpsByIndexAndStat) {
    BootWith({});
    EXPECT_EQ(map()->GetSlot(-1), nullptr);
    EXPECT_EQ(map()->GetSlot(12), nullptr);
    EXPECT_EQ(map()->GetEatSlot(StatType::HP), &map()->hpSlot->transform());
    EXPECT_EQ(map()->GetEatSlot(StatType::Attack), &map()->attackSlot->transform());
    EXPECT_EQ(map()->GetEatSlot(StatType::Armor), &map()->armorSlot->transform());
    EXPECT_EQ(map()->GetEatSlot(StatType::Undefined), nullptr);
    EXPECT_EQ(map()->GetEatSlot(StatType::COUNT), nullptr);
    EXPECT_EQ(map()->GetGoHint(StatType::HP), map()->goHintHp.Get());
    EXPECT_EQ(map()->GetGoHint(StatType::COUNT), nullptr);
    for (const char* name : {"hpSlot", "attackSlot", "armorSlot", "petPos", "eatPos", "parentObject",
                             "evolutionArea", "petEvolutionPos", "effectEvolutionPos"})
        EXPECT_NE(engine().FindAll(name, true).size(), 0u) << name;
}

TEST_F(TrainingMapTest, HintsAndTheEvolutionAreaStartHidden) {
    BootWith({});
    ASSERT_EQ(map()->goHints.size(), 3u);
    EXPECT_THAT(map()->goHints, ::testing::ElementsAre(map()->goHintHp, map()->goHintAttack, map()->goHintArmor));
    for (const auto& hint : map()->goHints) EXPECT_FALSE(hint->ActiveSelf()) << hint->Name();
    EXPECT_FALSE(map()->evolutionArea->ActiveSelf());
    EXPECT_EQ(map()->sprEvolutionArea->GetColor().a, 0.f);
}

TEST_F(TrainingMapTest, ItemsAreSpawnedUnderTheParentObject) {
    BootWith({{1, 3}});
    EXPECT_TRUE(FoodIn(3)->transform().IsChildOf(&map()->parentObject->transform()));
    EXPECT_EQ(engine().Find("food@3"), &FoodIn(3)->gameObject());
}

}  // namespace
}  // namespace Zorvale::testing
