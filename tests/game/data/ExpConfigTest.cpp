// Level-ups against a stat table: several levels at once, exact thresholds, and the cap at the last row.
#include "game/data/ExpConfig.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/HpConfig.h"
#include "tests/game/data/ConfigTablesFixture.h"

namespace Zorvale {
namespace {

// A row's exp is what its level asks before the next is reached, so levels 1 to 5 ask 10, 20, 25,
// 30 and 50. Level 6 has no row after it, and its 70 serves as the cap.
class ExpConfigTest : public testing::ConfigTablesFixture {
protected:
    void SetUp() override {
        ConfigTablesFixture::SetUp();
        WriteTable("Export_Hp", "level,exp,value\n1,10,100\n2,20,110\n3,25,120\n4,30,130\n5,50,140\n6,70,150\n");
        hp_.Load();
    }
    HpConfig hp_;
};

TEST_F(ExpConfigTest, ExperienceRaisesLevelsWhileItCoversTheRow) {
    struct Case {
        int level;
        double exp;
        StatProgress expected;
    };
    // From level 1, 55 covers 10 + 20 + 25 and ends at level 4 with nothing left. With 54 the
    // third row is one short, so level 3 keeps 54 - 30 = 24.
    for (const Case& c : {
             Case{4, 80, {6, 0}},   // 30 + 50 exactly: two levels, nothing left
             Case{4, 79, {5, 49}},  // one short of the second
             Case{4, 30, {5, 0}},   // exactly one threshold
             Case{4, 29.5, {4, 29.5}},
             Case{1, 0, {1, 0}},
             Case{1, 55, {4, 0}},
             Case{1, 54, {3, 24}},
         }) {
        EXPECT_EQ(hp_.ApplyExp(c.level, c.exp), c.expected) << "level " << c.level << " exp " << c.exp;
    }
}

TEST_F(ExpConfigTest, EveryNewLevelIsReportedInTurn) {
    std::vector<int> levels;
    // The sum pays for levels 2, 3 and 4 and leaves 1. The callback receives the level just
    // reached, so the starting level 2 is not reported.
    StatProgress result = hp_.ApplyExp(2, 20 + 25 + 30 + 1, [&](int level) { levels.push_back(level); });
    EXPECT_EQ(result, (StatProgress{5, 1}));
    EXPECT_EQ(levels, (std::vector<int>{3, 4, 5}));
}

TEST_F(ExpConfigTest, ExperiencePastTheLastRowStopsThereCappedAtItsExp) {
    std::vector<int> levels;
    // From level 5: 50 reaches 6; at 6, the last row, the rest is kept but never above its exp of 70.
    EXPECT_EQ(hp_.ApplyExp(5, 50 + 1000, [&](int level) { levels.push_back(level); }), (StatProgress{6, 70}));
    // Reaching level 6 is reported once; cutting the rest down to 70 reports nothing.
    EXPECT_EQ(levels, (std::vector<int>{6}));
    EXPECT_EQ(hp_.ApplyExp(6, 1e300), (StatProgress{6, 70}));
    EXPECT_EQ(hp_.ApplyExp(6, 40), (StatProgress{6, 40})) << "below the cap nothing is lost";
    EXPECT_EQ(hp_.ApplyExp(1, 1e9), (StatProgress{6, 70}));
}

TEST_F(ExpConfigTest, AGapInTheRowsStopsLikeTheLastRow) {
    WriteTable("Export_Hp", "level,exp,value\n1,10,100\n2,20,110\n4,30,130\n");
    HpConfig gapped;
    gapped.Load();
    // 500 pays the 10 of level 1, but level 3 is missing, so level 2 acts as the last row and the
    // remaining 490 is cut to its 20.
    EXPECT_EQ(gapped.ApplyExp(1, 500), (StatProgress{2, 20}));
    // The row for level 4 lies behind the gap and does not raise the maximum.
    EXPECT_EQ(gapped.MaxLevel(), 2);
}

TEST_F(ExpConfigTest, ALevelWithoutARowIsLoggedAndLeftAsItIs) {
    engine::LogCapture capture;
    // The level is not pulled down to 6, and the experience is not cut.
    EXPECT_EQ(hp_.ApplyExp(9, 100), (StatProgress{9, 100}));
    EXPECT_TRUE(capture.ContainsError("Export_Hp has no row for level 9"));

    HpConfig empty;
    EXPECT_EQ(empty.ApplyExp(1, 5), (StatProgress{1, 5}));
    EXPECT_EQ(empty.MaxLevel(), 0);
}

TEST_F(ExpConfigTest, ARowAskingNothingIsPassedWithoutLooping) {
    WriteTable("Export_Hp", "level,exp,value\n1,0,100\n2,0,110\n3,5,120\n");
    HpConfig free;
    free.Load();
    // Levels 1 and 2 ask 0, so even 0 experience passes both and stops at level 3, the last row.
    EXPECT_EQ(free.ApplyExp(1, 0), (StatProgress{3, 0}));
    // The full 9 arrives at level 3 and is cut to that row's 5.
    EXPECT_EQ(free.ApplyExp(1, 9), (StatProgress{3, 5}));
}

}  // namespace
}  // namespace Zorvale
