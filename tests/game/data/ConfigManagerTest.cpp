// The registry: the eight tables in their order, stat dispatch, quest texts, and missing or broken tables.
#include "game/data/ConfigManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/KLOHelper.h"
#include "tests/game/data/ConfigTablesFixture.h"

namespace Zorvale {
namespace {

// Checks the registry that reads the game's CSV tables and hands them out. The loading tests put
// table files on disk, run Init, and then read through the typed lookup, the public fields or the
// stat dispatch. The files must be written before Init, because Init is what reads them. Others
// skip Init on purpose, to pin down what the registry can answer with nothing loaded. The
// broken-table tests capture the log, since a bad table shows up there and in its row count, while
// the remaining tables still load.
class ConfigManagerTest : public testing::ConfigTablesFixture {};

TEST_F(ConfigManagerTest, InitRegistersAndLoadsTheEightTables) {
    WriteTables();
    engine::LogCapture capture;
    ConfigManager configs;
    EXPECT_EQ(configs.foodConfig, nullptr);
    configs.Init();
    // The streamed message is evaluated only when the check fails, so front() never runs on an
    // empty list.
    EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
    EXPECT_EQ(configs.GetConfig<FoodConfig>(), configs.foodConfig);
    EXPECT_EQ(configs.GetConfig<EvolutionConfig>(), configs.evolutionConfig);
    EXPECT_EQ(configs.GetConfig<StageConfig>(), configs.stageConfig);
    EXPECT_EQ(configs.GetConfig<FactoryConfig>(), configs.factoryConfig);
    EXPECT_EQ(configs.GetConfig<AttackConfig>(), configs.attackConfig);
    EXPECT_EQ(configs.GetConfig<ArmorConfig>(), configs.armorConfig);
    EXPECT_EQ(configs.GetConfig<HpConfig>(), configs.hpConfig);
    EXPECT_EQ(configs.GetConfig<QuestConfig>(), configs.questConfig);
    EXPECT_EQ(configs.foodConfig->Count(), 14);
    EXPECT_EQ(configs.hpConfig->Count(), 30);
    EXPECT_EQ(configs.evolutionConfig->Count(), 6);
    EXPECT_EQ(configs.stageConfig->Count(), 3);
    EXPECT_EQ(configs.questConfig->Count(), 7);

    // A second Init keeps the same instances.
    FoodConfig* food = configs.foodConfig;
    configs.Init();
    // Code that kept a table pointer from the first Init can therefore go on using it.
    EXPECT_EQ(configs.foodConfig, food);
}

TEST_F(ConfigManagerTest, StatConfigGoesToTheTableOfTheStat) {
    // The three stats get different values at level 1 (HP 11, Attack 7, Armor 3), so a lookup sent
    // to the wrong table can't pass unnoticed.
    tables_["Export_Attack"] = "level,exp,value\n1,5,7\n";
    tables_["Export_Armor"] = "level,exp,value\n1,6,3\n";
    WriteTables();
    ConfigManager configs;
    configs.Init();
    // ASSERT rather than EXPECT, because the next line dereferences the row.
    ASSERT_NE(configs.GetStatConfig(StatType::HP, 1), nullptr);
    EXPECT_EQ(configs.GetStatConfig(StatType::HP, 1)->value, 11);
    EXPECT_EQ(configs.GetStatConfig(StatType::Attack, 1)->value, 7);
    EXPECT_EQ(configs.GetStatConfig(StatType::Armor, 1)->value, 3);
    EXPECT_EQ(configs.GetStatConfig(StatType::Attack, 2), nullptr);
    // COUNT and Undefined have no table behind them, so the dispatch answers null for them.
    EXPECT_EQ(configs.GetStatConfig(StatType::COUNT, 1), nullptr);
    EXPECT_EQ(configs.GetStatConfig(StatType::Undefined, 1), nullptr);

    // The only row asks for 5 exp, so of the 50 given the level stays 1, exp stops at 5 and the
    // other 45 are dropped.
    EXPECT_EQ(configs.ApplyStatExp(StatType::Attack, 1, 50), (StatProgress{1, 5})) << "capped at the only row";
    // Exp carries over several levels in one call: levels 1 and 2 use up 30 of the 35, leaving 5
    // at level 3.
    EXPECT_EQ(configs.ApplyStatExp(StatType::HP, 1, 35), (StatProgress{3, 5}));
    // Without a table there is nothing to level against, so level and exp come back unchanged.
    EXPECT_EQ(configs.ApplyStatExp(StatType::COUNT, 1, 35), (StatProgress{1, 35}));
}

TEST_F(ConfigManagerTest, TablesAreEmptyBeforeInitAndLookupsFindNothing) {
    ConfigManager configs;
    EXPECT_EQ(configs.GetStatConfig(StatType::HP, 1), nullptr);
    EXPECT_EQ(configs.ApplyStatExp(StatType::HP, 2, 7), (StatProgress{2, 7}));
}

TEST_F(ConfigManagerTest, QuestTextsForTheSixTypes) {
    // No Init here: the quest texts don't depend on the loaded tables.
    ConfigManager configs;
    struct Case {
        QuestType type;
        const char* name;
        const char* desc;
    };
    for (const Case& c : {Case{QuestType::PetLevel, "Monster Level", "Reach monster HP level {0}"},
                          Case{QuestType::WatchAds, "Watch Ads", "Watch {0} ads"},
                          Case{QuestType::PlayBattle, "Play Battle", "Play {0} battles"},
                          Case{QuestType::WinBattle, "Win stage", "Win stage {0}"},
                          Case{QuestType::Roll12, "Roll Dice 12", "Roll the dice to reach 12"},
                          Case{QuestType::Feed, "Feed", "Feed {0} times"}}) {
        EXPECT_EQ(configs.GetQuestName(c.type), c.name);
        EXPECT_EQ(configs.GetQuestDesc(c.type), c.desc);
    }
    EXPECT_EQ(configs.GetQuestName(QuestType::Undefined), "");
    EXPECT_EQ(configs.GetQuestDesc(QuestType::Undefined), "");
    // The overload with a target also gives an empty text for an undefined type.
    EXPECT_EQ(configs.GetQuestDesc(QuestType::Undefined, 1), "");
}

TEST_F(ConfigManagerTest, AQuestDescriptionsNounAgreesWithItsTarget) {
    ConfigManager configs;
    struct Case {
        QuestType type;
        int target;
        const char* filled;
    };
    for (const Case& c : {Case{QuestType::WatchAds, 1, "Watch 1 ad"}, Case{QuestType::WatchAds, 3, "Watch 3 ads"},
                          Case{QuestType::PlayBattle, 1, "Play 1 battle"},
                          Case{QuestType::PlayBattle, 5, "Play 5 battles"}, Case{QuestType::Feed, 1, "Feed 1 time"},
                          Case{QuestType::Feed, 80, "Feed 80 times"}, Case{QuestType::Feed, 0, "Feed 0 times"},
                          Case{QuestType::PetLevel, 1, "Reach monster HP level 1"},
                          Case{QuestType::WinBattle, 1, "Win stage 1"},
                          Case{QuestType::Roll12, 1, "Roll the dice to reach 12"}}) {
        SCOPED_TRACE(c.filled);
        // The target is used twice: GetQuestDesc picks the noun by it and leaves {0} in place,
        // then Format fills in the number. For WatchAds, 1 gives "ad" and 3 gives "ads"; 0 takes
        // the plural. Roll12 has no placeholder, so its target changes nothing.
        EXPECT_EQ(KLOFramework::KLOHelper::Format(configs.GetQuestDesc(c.type, c.target), c.target), c.filled);
    }
}

TEST_F(ConfigManagerTest, AMissingTableIsLoggedAndTheOthersStillLoad) {
    RemoveTable("Export_Quest");
    WriteTables();
    engine::LogCapture capture;
    ConfigManager configs;
    configs.Init();
    EXPECT_TRUE(capture.ContainsError("Config file missing: 'Game/Configs/Export_Quest'!"));
    // A missing file still leaves a table object, only without rows, so lookups on it return null
    // or an empty list.
    ASSERT_NE(configs.questConfig, nullptr);
    EXPECT_EQ(configs.questConfig->Count(), 0);
    EXPECT_EQ(configs.questConfig->GetConfig(1), nullptr);
    EXPECT_TRUE(configs.questConfig->GetQuests(QuestType::Feed).empty());
    EXPECT_EQ(configs.hpConfig->Count(), 30);
}

TEST_F(ConfigManagerTest, ABrokenRowEndsThatTableAndKeepsTheRowsBefore) {
    // The third record repeats id 1; a header-only table has no rows at all.
    tables_["Export_Food"] = "lv,exp\n1,10\n2,25\n1,60\n3,70\n";
    tables_["Export_Factory"] = "lv,pieces\n";
    WriteTables();
    engine::LogCapture capture;
    ConfigManager configs;
    configs.Init();
    EXPECT_TRUE(capture.ContainsError("Csv reader error! 'Export_Food'"));
    EXPECT_TRUE(capture.ContainsError("Csv reader error! 'Export_Factory'"));
    EXPECT_NE(configs.foodConfig->GetConfig(2), nullptr);
    // Row 3 is well formed but comes after the repeated id, where reading stopped; row 2 came
    // before it and stays.
    EXPECT_EQ(configs.foodConfig->GetConfig(3), nullptr);
    EXPECT_EQ(configs.factoryConfig->Count(), 0);
    // With no row to level up to, even level 1 counts as the maximum.
    EXPECT_TRUE(configs.factoryConfig->IsMaxLevel(1));
    EXPECT_EQ(configs.evolutionConfig->Count(), 6) << "later tables still load";
}

}  // namespace
}  // namespace Zorvale
