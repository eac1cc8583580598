// The rule constants and the mapping between stats and eating-spot slot ids.
#include "game/data/ZVConfig.h"

#include <gtest/gtest.h>

#include "framework/KLOHelper.h"
#include "game/data/QuestType.h"

namespace Zorvale {
namespace {

using CONST = ZVConfig::CONST;

TEST(ZVConfigTest, ConstantsHoldTheRuleValues) {
    // Vector equality also checks the order, so moving a pet within the list fails here.
    EXPECT_EQ(CONST::FIRST_PETS, (std::vector<std::string>{"Pet1", "Pet2", "Pet3", "Pet4", "Pet5", "Pet6"}));
    EXPECT_FLOAT_EQ(CONST::MIN_DISTANCE_PICKUP, 1.5f);
    EXPECT_FLOAT_EQ(CONST::MIN_DISTANCE_PLACEDOWN, 1.2f);
    EXPECT_EQ(CONST::MAX_POWER, 12);
    EXPECT_EQ(CONST::MID_POWER, 6);
    EXPECT_EQ(CONST::BONUS_MAX_POWER, 4);
    EXPECT_EQ(CONST::ADS_FOOD_CREATE, 20);
    EXPECT_EQ(CONST::BEGIN_FOOD_CREATE, 60);
    EXPECT_EQ(CONST::ADS_DAILY_LIMIT, 40);
    EXPECT_EQ(CONST::ADS_ALPHA, 4);
    EXPECT_EQ(CONST::AUTO_MERGE, 5);
    EXPECT_EQ(CONST::MAX_FREE_ROLL_DICE, 3);
    EXPECT_EQ(CONST::SCENE_BATTLE_NAME, "scn_Battle");
    EXPECT_EQ(CONST::SCENE_TRAINING_NAME, "scn_Game");
    // Board slots must stay below the eating spots so the two kinds never share an id.
    EXPECT_LT(CONST::BOARD_SLOT_COUNT - 1, CONST::SLOT_HP_ID);
}

TEST(ZVConfigTest, SlotIdsAndStatTypesMapBothWays) {
    struct Case {
        StatType stat;
        int slot;
    };
    // Each pair is checked in both directions, so a change to one mapping without the other fails.
    for (const Case& c : {Case{StatType::HP, 100}, Case{StatType::Attack, 101}, Case{StatType::Armor, 102}}) {
        EXPECT_EQ(CONST::GetSlotId(c.stat), c.slot) << KLOFramework::KLOHelper::EnumName(c.stat);
        EXPECT_EQ(CONST::GetStatType(c.slot), c.stat) << c.slot;
    }
    // A value that is no real stat has no slot, which is told by -1.
    EXPECT_EQ(CONST::GetSlotId(StatType::COUNT), -1);
    EXPECT_EQ(CONST::GetSlotId(StatType::Undefined), -1);
    // 99 and 103 lie just outside the eating spots 100 to 102, and 11 is a board slot. -1 is what
    // GetSlotId gives for no slot, so feeding it back ends at Undefined.
    for (int slot : {0, 11, 99, 103, -1})
        EXPECT_EQ(CONST::GetStatType(slot), StatType::Undefined) << slot;
}

TEST(ZVConfigTest, SharedEnumsCarryTheirNumbersAndNames) {
    EXPECT_EQ(static_cast<int>(StatType::Undefined), -1);
    EXPECT_EQ(static_cast<int>(StatType::COUNT), 3);
    EXPECT_EQ(KLOFramework::KLOHelper::EnumName(StatType::Armor), "Armor");
    EXPECT_EQ(static_cast<int>(QuestType::Feed), 5);
    // Quest tables name their type by the member's spelling, so renaming a member would leave
    // existing rows Undefined.
    EXPECT_EQ(KLOFramework::KLOHelper::EnumName(QuestType::Roll12), "Roll12");
    // The second argument differs from the expected result, so the answer must come from the name.
    EXPECT_EQ(KLOFramework::KLOHelper::EnumParse("WinBattle", QuestType::Undefined), QuestType::WinBattle);
}

}  // namespace
}  // namespace Zorvale
