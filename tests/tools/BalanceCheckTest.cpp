// The balance check passes on the shipped tables and names each broken rule on a broken copy.
#include "game/data/BalanceCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/ZVConfig.h"
#include "tests/game/data/ConfigTablesFixture.h"

namespace Zorvale {
namespace {

// Each line ends in a newline, so a text searched for in the result cannot match across two
// problems, and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// The resource root is shared static state, so it is saved, pointed at the shipped assets only
// while the tables load, and put back before the first check. The ASSERT lines below leave the
// function early, and a restore placed after them could be skipped.
TEST(BalanceCheckShippedTest, TheShippedTablesKeepEveryRule) {
    const std::string previous = engine::Resources::Root();
    engine::Resources::SetRoot(ZORVALE_SOURCE_DIR "/assets");
    // The capture must exist before Init, because the errors wanted here are the ones logged while
    // the tables load.
    engine::LogCapture capture;
    ConfigManager configs;
    configs.Init();
    engine::Resources::SetRoot(previous);

    EXPECT_TRUE(capture.Errors().empty()) << Joined(capture.Errors());
    const std::vector<std::string> problems = BalanceCheck::Run(configs);
    EXPECT_TRUE(problems.empty()) << Joined(problems);

    // What the game was balanced for: these are choices, so a change must be deliberate.
    EXPECT_EQ(configs.foodConfig->Count(), 40);
    EXPECT_EQ(configs.hpConfig->MaxLevel(), 300);
    EXPECT_EQ(configs.attackConfig->MaxLevel(), 300);
    EXPECT_EQ(configs.armorConfig->MaxLevel(), 300);
    EXPECT_EQ(configs.factoryConfig->MaxLevel(), 15);
    EXPECT_EQ(configs.stageConfig->Count(), 60);
    // A floor rather than an exact count, unlike its neighbours: quests may be added without
    // touching this test.
    EXPECT_GE(configs.questConfig->Count(), 24);
    for (const std::string& pet : ZVConfig::CONST::FIRST_PETS) {
        // The null check and the size check are ASSERTs because the lines after them dereference
        // the row and index its forms. Indexes count from 0, so [1] is the second form, reached at
        // level 10, and [2] the third, reached at level 25.
        const EvolutionConfigItem* row = configs.evolutionConfig->GetConfig(pet);
        ASSERT_NE(row, nullptr) << pet;
        ASSERT_EQ(row->evolutionStats.size(), 3u) << pet;
        EXPECT_EQ(row->evolutionStats[1].lv, 10);
        EXPECT_EQ(row->evolutionStats[2].lv, 25);
    }
}

class BalanceCheckTest : public testing::ConfigTablesFixture {
protected:
    // Writes the tables as they stand now, then loads them into a new ConfigManager. Tests that
    // call this in a loop therefore carry no loaded rows from one case to the next.
    std::vector<std::string> Check() {
        WriteTables();
        engine::LogCapture capture;  // broken tables log while loading; the check reports them itself
        ConfigManager configs;
        configs.Init();
        return BalanceCheck::Run(configs);
    }
};

// The baseline for the tests below: since the untouched fixture gives no problems, a line found
// after one table is replaced comes from that replacement.
TEST_F(BalanceCheckTest, TheSoundFixturePasses) {
    const std::vector<std::string> problems = Check();
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// Each case replaces one whole table and looks for its line among all the reported ones, not for
// an exact list, because one text can break several rules. The evolution cases that list only
// Pet1, for example, also lack the row for the starting pet Pet2.
TEST_F(BalanceCheckTest, EachBrokenRuleIsNamed) {
    struct Case {
        const char* what;
        std::string table;
        std::string text;
        std::string expected;
    };
    // Fourteen columns, in the order the stage rows below fill them. In the row
    // 1,Pet1_1,1,1,1,7,50,5,10,8,20,1,1,1 the three levels are 1, powerDesire is 7, risky is 50,
    // the rewards are 5, 10, 8 and 20, and the last three cells are the factors.
    const std::string stageHeader =
        "mapId,modelId,lvHp,lvAttack,lvArmor,powerDesire,risky,factoryPieces,expAttack,expArmor,foodCreate,rHp,"
        "rAttack,rArmor\n";
    // Several cases lean on the sizes of the sound tables: stats end at level 30, so 31 is the
    // first level without a row, and there are 3 stages, so winning 4 is impossible. Food must
    // reach 11 levels past the top factory level, so a fourth factory level asks for food level
    // 15. In the merge case 20 is exactly twice the 10 of level 1, and that already counts as not
    // paying. An evolution row with an empty petId adds a form to the pet above it.
    const Case cases[] = {
        {"a missing stat row", "Export_Attack", "level,exp,value\n1,10,10\n2,10,11\n4,10,12\n",
         "Export_Attack: row 3 is missing"},
        {"a stat table without rows", "Export_Armor", "level,exp,value\n", "Export_Armor: the table has no rows"},
        {"a zero experience cost", "Export_Hp", "level,exp,value\n1,10,10\n2,0,11\n",
         "Export_Hp level 2: exp must be positive"},
        {"a falling stat value", "Export_Hp", "level,exp,value\n1,10,10\n2,10,9\n",
         "Export_Hp level 2: value falls"},
        {"a zero factory cost", "Export_Factory", "lv,pieces\n1,10\n2,0\n3,30\n",
         "Export_Factory level 2: the upgrade must cost pieces"},
        {"a negative factory cost", "Export_Factory", "lv,pieces\n1,-5\n2,10\n3,30\n",
         "Export_Factory level 1: the upgrade must cost pieces"},
        {"food the board can make without a row", "Export_Food", "lv,exp\n1,10\n2,25\n3,70\n",
         "Export_Food: no row for level 4, which the board can make"},
        {"a higher factory needs more food rows", "Export_Factory", "lv,pieces\n1,10\n2,20\n3,30\n4,40\n",
         "Export_Food: no row for level 15"},
        {"a merge that does not pay", "Export_Food", "lv,exp\n1,10\n2,20\n3,70\n",
         "Export_Food level 2: a merge does not pay"},
        {"a starting pet without forms", "Export_Evolution",
         "petId,lv,modelId,name,bulletId,exploseId\nPet1,1,Pet1_1,A,B,E\n",
         "Export_Evolution: no row for the starting pet Pet2"},
        {"an unreachable form level", "Export_Evolution",
         "petId,lv,modelId,name,bulletId,exploseId\nPet1,1,Pet1_1,A,B,E\n,31,Pet1_2,A,B,E\n",
         "Export_Evolution Pet1 form 2: HP level 31 is never reached"},
        {"forms out of order", "Export_Evolution",
         "petId,lv,modelId,name,bulletId,exploseId\nPet1,1,Pet1_1,A,B,E\n,10,Pet1_2,A,B,E\n,5,Pet1_3,A,B,E\n",
         "Export_Evolution Pet1 form 3: form levels must rise"},
        {"a first form above level 1", "Export_Evolution",
         "petId,lv,modelId,name,bulletId,exploseId\nPet1,2,Pet1_1,A,B,E\n",
         "Export_Evolution Pet1 form 1: the first form must apply from HP level 1"},
        {"a form without a bullet", "Export_Evolution",
         "petId,lv,modelId,name,bulletId,exploseId\nPet1,1,Pet1_1,A,,E\n",
         "Export_Evolution Pet1 form 1: name, bullet id and explosion id are all needed"},
        {"a misnamed model id", "Export_Evolution",
         "petId,lv,modelId,name,bulletId,exploseId\nPet1,1,Pet1-1,A,B,E\n",
         "Export_Evolution Pet1 form 1: model id should be Pet1_1"},
        {"a stage enemy without an evolution row", "Export_Stage",
         stageHeader + "1,Pet7_1,1,1,1,7,50,5,10,8,20,1,1,1\n", "Export_Stage 1: enemy Pet7_1 has no evolution form"},
        {"a stage enemy form that does not exist", "Export_Stage",
         stageHeader + "1,Pet1_3,1,1,1,7,50,5,10,8,20,1,1,1\n", "Export_Stage 1: enemy Pet1_3 has no evolution form"},
        {"a stage enemy level without a row", "Export_Stage",
         stageHeader + "1,Pet1_1,1,31,1,7,50,5,10,8,20,1,1,1\n", "Export_Stage 1: no Attack row for enemy level 31"},
        {"a missing stage", "Export_Stage",
         stageHeader + "1,Pet1_1,1,1,1,7,50,5,10,8,20,1,1,1\n3,Pet1_1,1,1,1,7,50,5,10,8,20,1,1,1\n",
         "Export_Stage: row 2 is missing"},
        {"an enemy that never stops by choice", "Export_Stage",
         stageHeader + "1,Pet1_1,1,1,1,12,50,5,10,8,20,1,1,1\n", "Export_Stage 1: powerDesire must be 6 to 11"},
        {"a chance outside 0..100", "Export_Stage", stageHeader + "1,Pet1_1,1,1,1,7,101,5,10,8,20,1,1,1\n",
         "Export_Stage 1: risky must be 0 to 100"},
        {"a zero reward", "Export_Stage", stageHeader + "1,Pet1_1,1,1,1,7,50,5,10,8,0,1,1,1\n",
         "Export_Stage 1: every reward must be positive"},
        {"a falling reward", "Export_Stage",
         stageHeader + "1,Pet1_1,1,1,1,7,50,5,10,8,20,1,1,1\n2,Pet1_1,1,1,1,7,50,5,9,8,20,1,1,1\n",
         "Export_Stage 2: rewards fall below the stage before"},
        {"a zero enemy factor", "Export_Stage", stageHeader + "1,Pet1_1,1,1,1,7,50,5,10,8,20,0,1,1\n",
         "Export_Stage 1: factors must be positive"},
        {"quest types not all covered", "Export_Quest",
         "id,questType,value,reward\n1,Feed,10,5\n2,PetLevel,2,5\n3,WatchAds,1,5\n4,PlayBattle,1,5\n5,WinBattle,1,5\n",
         "Export_Quest: no quest of type Roll12"},
        {"an unknown quest type", "Export_Quest", "id,questType,value,reward\n1,Feeding,10,5\n",
         "Export_Quest 1: the quest type is not one of the six"},
        {"quest targets that do not rise", "Export_Quest",
         "id,questType,value,reward\n1,Feed,10,5\n2,Feed,10,5\n", "Export_Quest 2: targets of Feed must rise"},
        {"a stage quest past the last stage", "Export_Quest", "id,questType,value,reward\n1,WinBattle,4,5\n",
         "Export_Quest 1: there are only 3 stages to win"},
        {"a pet level quest past the table", "Export_Quest", "id,questType,value,reward\n1,PetLevel,31,5\n",
         "Export_Quest 1: HP level 31 is never reached"},
        {"a quest that pays nothing", "Export_Quest", "id,questType,value,reward\n1,Feed,10,0\n",
         "Export_Quest 1: target and reward must be positive"},
    };
    for (const Case& c : cases) {
        // Starting again from the sound tables keeps the previous case's broken table out of this
        // one.
        tables_ = SoundTables();
        tables_[c.table] = c.text;
        const std::string found = Joined(Check());
        EXPECT_NE(found.find(c.expected), std::string::npos) << c.what << ": expected \"" << c.expected
                                                             << "\", got:\n" << found;
    }
}

// A factory table can name any level; the food rule must neither walk every level up to it nor overflow
// on the largest integer, and names a few missing levels and counts the rest.
TEST_F(BalanceCheckTest, AFactoryLevelFarPastTheFoodIsCountedNotWalked) {
    struct Case {
        const char* what;
        std::string topLevel;
        std::string rest;
    };
    // The top food level is the factory level plus 11, so 100000 gives 100011. The sound food
    // table ends at 14, which leaves 99997 levels missing; ten are named and 99987 counted. For
    // the largest integer the sum is 2147483658, which no longer fits a 32-bit int, so it has to
    // be worked out in a wider type.
    const Case cases[] = {
        {"a hundred thousand", "100000", "Export_Food: no row for 99987 more levels up to 100011"},
        {"the largest integer", "2147483647", "Export_Food: no row for 2147483634 more levels up to 2147483658"},
    };
    for (const Case& c : cases) {
        tables_ = SoundTables();
        tables_["Export_Factory"] = "lv,pieces\n1,10\n" + c.topLevel + ",20\n";
        const std::vector<std::string> problems = Check();
        int foodLines = 0;
        // Searching backwards from position 0 is a prefix test. The named levels and the line that
        // counts the rest share this prefix, so both are counted.
        for (const std::string& line : problems)
            if (line.rfind("Export_Food: no row for", 0) == 0) ++foodLines;
        // Ten named levels plus the one line for the rest make 11. The lines are joined only when
        // there are fewer than 40, so that a check which lists every level does not flood the test
        // output.
        EXPECT_EQ(foodLines, 11) << c.what << ":\n" << (problems.size() < 40 ? Joined(problems) : "(too many lines)");
        // With 40 lines or more this stays empty, so the search below fails as well.
        const std::string found = problems.size() < 40 ? Joined(problems) : std::string();
        EXPECT_NE(found.find(c.rest), std::string::npos) << c.what << ":\n" << found;
    }
}

// A table whose file is gone is expected to read like one holding only a header: the same wording
// is used for the empty Export_Armor case above.
TEST_F(BalanceCheckTest, AMissingTableIsReportedWithoutACrash) {
    RemoveTable("Export_Stage");
    const std::string found = Joined(Check());
    EXPECT_NE(found.find("Export_Stage: the table has no rows"), std::string::npos) << found;
}

}  // namespace
}  // namespace Zorvale
