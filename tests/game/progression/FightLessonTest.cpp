// The first fight's tips on their own: which button the hand suggests for each position, the rules of a
// round in the order they happen, and how long a rule about a moment stays.
#include "game/progression/FightLesson.h"

#include <gtest/gtest.h>

namespace Zorvale::testing {
namespace {

FightSnapshot CanRoll(int power, int enemyPower = 0, bool enemyReady = false, bool freeRoll = true) {
    FightSnapshot s;
    s.power = power;
    s.enemyPower = enemyPower;
    s.canRoll = true;
    s.enemyReady = enemyReady;
    s.freeRoll = freeRoll;
    return s;
}

struct AdviceCase {
    const char* what;
    FightSnapshot now;
    FightTip tip;
};

TEST(FightLesson, ReadyIsSuggestedOnlyWhenItIsAGoodMove) {
    const AdviceCase cases[] = {
        {"nothing rolled yet", CanRoll(0), FightTip::FirstRoll},
        {"no die can go over 12 yet", CanRoll(6), FightTip::RollOn},
        {"a die may go over, but more often helps", CanRoll(9), FightTip::RollOnRisky},
        {"from 10 a die more often goes over", CanRoll(10), FightTip::ReadyLikelyOver},
        {"11", CanRoll(11, 3), FightTip::ReadyLikelyOver},
        // The enemy's power counts only once it has stopped rolling.
        {"ahead of an enemy still rolling", CanRoll(8, 5), FightTip::RollOnRisky},
        {"ahead of an enemy that stopped", CanRoll(8, 7, true), FightTip::ReadyAhead},
        {"a tie is rolled on: it only cancels", CanRoll(7, 7, true), FightTip::RollOnRisky},
        {"behind an enemy that stopped", CanRoll(5, 9, true), FightTip::RollOn},
        // Never an ad in the first fight.
        {"no free roll left and behind", CanRoll(5, 9, true, false), FightTip::ReadyNoFreeRoll},
        {"no free roll at the start", CanRoll(0, 0, false, false), FightTip::ReadyNoFreeRoll},
    };
    for (const AdviceCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FightLesson::Advise(c.now), c.tip);
        EXPECT_TRUE(FightLesson::IsHandTip(c.tip));
    }
    FightSnapshot waiting = CanRoll(4);
    waiting.canRoll = false;  // a die is out
    EXPECT_EQ(FightLesson::Advise(waiting), FightTip::None);
}

// Steps the lesson for `seconds` of 60 Hz frames with the same snapshot; the tip at the end.
FightTip Hold(FightLesson& lesson, const FightSnapshot& now, float seconds) {
    FightTip tip = FightTip::None;
    for (float t = 0.f; t < seconds; t += 1.f / 60.f) tip = lesson.Update(now, 1.f / 60.f);
    return tip;
}

FightSnapshot Combat(int power, int enemyPower) {
    FightSnapshot s;
    s.power = power;
    s.enemyPower = enemyPower;
    s.ready = s.enemyReady = s.inCombat = true;
    return s;
}

TEST(FightLesson, ARoundsRulesComeInTheOrderTheyHappenAndEachStaysLongEnoughToRead) {
    FightLesson lesson;
    EXPECT_EQ(Hold(lesson, CanRoll(0), 0.1f), FightTip::FirstRoll);
    // A die over 12: the rule outlasts the half second before the power falls back to 6.
    FightSnapshot over;
    over.power = 14;
    EXPECT_EQ(Hold(lesson, over, 0.5f), FightTip::OverUser);
    FightSnapshot fellBack;
    fellBack.power = 6;
    fellBack.ready = true;
    EXPECT_EQ(Hold(lesson, fellBack, 1.f), FightTip::OverUser);
    EXPECT_EQ(lesson.Side(), FightSide::User);
    // Then the wait for the enemy, which goes as soon as the enemy is ready.
    EXPECT_EQ(Hold(lesson, fellBack, FightLesson::kRuleSeconds), FightTip::EnemyRolling);
    EXPECT_EQ(lesson.Side(), FightSide::Enemy);

    // The count-down of 6 against 9 is over in well under a second, and is still read for its time.
    EXPECT_EQ(Hold(lesson, Combat(6, 9), 0.2f), FightTip::CountDown);
    EXPECT_EQ(lesson.Side(), FightSide::Both);
    EXPECT_EQ(Hold(lesson, Combat(0, 3), 1.f), FightTip::CountDown);
    EXPECT_EQ(Hold(lesson, Combat(0, 2), FightLesson::kRuleSeconds), FightTip::Strikes);
    // The strikes are the enemy's: it started higher.
    EXPECT_EQ(lesson.Side(), FightSide::Enemy);

    // The next round: the hand comes back once the strikes' rule has had its time.
    EXPECT_EQ(Hold(lesson, CanRoll(0), 0.1f), FightTip::Strikes);
    EXPECT_EQ(Hold(lesson, CanRoll(0), FightLesson::kRuleSeconds), FightTip::FirstRoll);
    // A hand tip goes with its button, at once.
    FightSnapshot dieOut = CanRoll(3);
    dieOut.canRoll = false;
    EXPECT_EQ(lesson.Update(dieOut, 1.f / 60.f), FightTip::None);
}

TEST(FightLesson, ATwelveEndsInTheCriticalRuleAndATieInItsOwn) {
    FightLesson twelve;
    Hold(twelve, Combat(12, 8), 0.1f);
    EXPECT_EQ(Hold(twelve, Combat(4, 0), FightLesson::kRuleSeconds + 0.1f), FightTip::Critical);
    EXPECT_EQ(twelve.Side(), FightSide::User);

    FightLesson tie;
    EXPECT_EQ(Hold(tie, Combat(8, 8), 0.1f), FightTip::Tie);
    // Counted down to nothing, it is still the tie, not a strike.
    EXPECT_EQ(Hold(tie, Combat(0, 0), 1.f), FightTip::Tie);

    // The start of each combat is its own: a tie after a twelve is a tie.
    FightLesson again;
    Hold(again, Combat(12, 8), 0.1f);
    Hold(again, CanRoll(0), FightLesson::kRuleSeconds + 0.1f);
    EXPECT_EQ(Hold(again, Combat(5, 5), 0.1f), FightTip::Tie);
}

TEST(FightLesson, EveryTipHasWordsAndOnlyTheHandsTipsPointAtAButton) {
    for (int i = static_cast<int>(FightTip::FirstRoll); i <= static_cast<int>(FightTip::Tie); ++i) {
        const auto tip = static_cast<FightTip>(i);
        SCOPED_TRACE(i);
        EXPECT_STRNE(FightLesson::TextOf(tip), "");
        EXPECT_EQ(FightLesson::IsHandTip(tip), tip <= FightTip::ReadyNoFreeRoll);
    }
}

}  // namespace
}  // namespace Zorvale::testing
