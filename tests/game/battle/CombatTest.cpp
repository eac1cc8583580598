// Combat resolution in the running battle scene: the count-down and the strikes for each pair of powers,
// the critical last strike, the damage formula, the overshoot and the twelve, and a killing strike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "framework/KLOHelper.h"
#include "framework/StringHelper.h"
#include "game/battle/BattleController.h"
#include "game/data/QuestConfig.h"
#include "game/models/QuestListModel.h"
#include "game/models/QuestModel.h"
#include "tests/game/battle/BattleControllerFixture.h"

namespace Zorvale::testing {
namespace {

// Checks the damage formula directly, then drives whole rounds of the real battle scene and
// compares what the fixture has noted: sounds with their times, texts, orbs, round starts and
// stage results. A typical test enters a battle, puts both pets into combat with chosen powers and
// health through ReadyWithPowers, and steps until combat or stage ends. The StepNoting calls
// matter wherever orbs or texts are checked afterwards. Round counts are compared with a value
// saved before the combat, since entering a battle may already have started one.
TEST(CaculateDamage, SinglePrecisionRoundedUp) {
    struct Case {
        bool isCritical;
        int damage, armor, expected;
    };
    // Without armor the damage passes unchanged, and a critical hit makes 10 into 40. With armor
    // 10 a plain hit gives 7 but a critical one 26, not 4 * 7 = 28, so the factor is applied
    // before the rounding.
    for (const Case& c : {Case{false, 10, 0, 10}, Case{false, 10, 10, 7}, Case{true, 10, 10, 26},
                          Case{false, 100, 50, 25}, Case{true, 10, 0, 40}, Case{false, 0, 30, 0}})
        EXPECT_EQ(BattleController::CaculateDamage(c.isCritical, c.damage, c.armor), c.expected)
            << "critical " << c.isCritical << ", damage " << c.damage << ", armor " << c.armor;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own and a common base
// for the two parameterised suites.
class CombatTest : public BattleControllerFixture {};

// One pair of powers and the round it should produce. In the rows below, ticks is the lower power
// and strikes the difference. The last strike is critical when the winner stands at 12 and the
// other lower. When the powers are equal nobody strikes, and userStrikes merely picks which pet is
// checked for lost health.
struct PowersCase {
    const char* name;
    // gtest finds this by argument lookup and prints the case's name in failures instead of the
    // raw bytes of the struct.
    friend void PrintTo(const PowersCase& c, std::ostream* os) { *os << c.name; }
    int userPower, enemyPower;
    int ticks;
    bool userStrikes;
    int strikes;
    bool lastIsCritical;
};

class CombatPowers : public CombatTest, public ::testing::WithParamInterface<PowersCase> {};

TEST_P(CombatPowers, TicksThenTheStrongerStrikesOncePerPointLeft) {
    const PowersCase& c = GetParam();
    EnterBattle(1);
    ReadyWithPowers(c.userPower, c.enemyPower);
    Pet* striker = c.userStrikes ? user() : enemy();
    Pet* target = c.userStrikes ? enemy() : user();
    // Attack and armor are read before the combat runs, so the expected loss is built from the
    // values the strikes will start with.
    const int attack = striker->BattleModel()->Attack();
    const int armor = target->BattleModel()->Armor();
    const int rounds = roundStarts_;

    ASSERT_TRUE(StepUntil([&] { return !controller().IsInCombat(); }, 60.0));
    StepNoting(1.0);  // the new round's start and the last text

    EXPECT_EQ(CountOf("Audio/Tick"), c.ticks);
    EXPECT_EQ(CountOf("Audio/Shoot"), c.strikes);
    int expectedLoss = 0;
    // Only the final strike may be critical: 12 against 7 sums four plain hits and one critical
    // hit. Each hit is rounded by itself, so the total cannot be computed from one multiplied
    // damage value.
    for (int i = 0; i < c.strikes; ++i)
        expectedLoss += BattleController::CaculateDamage(c.lastIsCritical && i + 1 == c.strikes, attack, armor);
    // Both pets hold 100000 health, far more than a round can take away, so the loss is measured
    // in full and no death cuts the strikes short.
    EXPECT_EQ(100000 - target->BattleModel()->Hp(), expectedLoss);
    EXPECT_EQ(striker->BattleModel()->Hp(), 100000);
    EXPECT_EQ(roundStarts_, rounds + 1) << "a new round follows the strikes";
    EXPECT_TRUE(stageOvers_.empty());
}

// Nine against five counts down 5 ticks and leaves 4 strikes. Twelve against twelve counts down 12
// and leaves none, so there is no critical hit despite the full power.
INSTANTIATE_TEST_SUITE_P(
    Powers, CombatPowers,
    ::testing::Values(PowersCase{"NineAgainstFive", 9, 5, 5, true, 4, false},
                      PowersCase{"TwelveAgainstSeven", 12, 7, 7, true, 5, true},
                      PowersCase{"EnemyTwelveAgainstSeven", 7, 12, 7, false, 5, true},
                      PowersCase{"TwelveAgainstTwelve", 12, 12, 12, true, 0, false},
                      PowersCase{"EqualBelowTwelve", 8, 8, 8, true, 0, false},
                      PowersCase{"ZeroAgainstEight", 0, 8, 0, false, 8, false},
                      PowersCase{"BothZero", 0, 0, 0, true, 0, false}),
    [](const ::testing::TestParamInfo<PowersCase>& info) { return std::string(info.param.name); });

TEST_F(CombatTest, TheCriticalFifthStrikeSpawnsThreeOrbsAtOnceAndSaysCritical) {
    EnterBattle(1);
    ReadyWithPowers(12, 7);
    const int attack = user()->BattleModel()->Attack();
    const int armor = enemy()->BattleModel()->Armor();
    while (controller().IsInCombat()) StepNoting(kFrame);
    // Combat can be over while the last strike's text and orbs are still to come, so the recording
    // goes on for a while.
    StepNoting(3.0);

    EXPECT_EQ(OrbGroups(), (std::vector<int>{1, 1, 1, 1, 3}));
    using KLOFramework::KLOHelper;
    using KLOFramework::StringHelper;
    // The expected texts go through the same formatter as the game's damage numbers, so the test
    // fixes their order and wording without depending on how large numbers are shortened.
    const std::string plain =
        KLOHelper::Format("-{0}", StringHelper::ToDamage(BattleController::CaculateDamage(false, attack, armor)));
    const std::string crit = KLOHelper::Format(
        "Critical -{0}", StringHelper::ToDamage(BattleController::CaculateDamage(true, attack, armor)));
    EXPECT_EQ(texts_, (std::vector<std::string>{plain, plain, plain, plain, crit}));
}

// The map shakes in world units: a plain strike up to 0.1, the critical one up to 0.3.
TEST_F(CombatTest, TheMapShakesThreeTimesHarderOnTheCriticalStrike) {
    EnterBattle(1);
    // Two points of difference give exactly one plain strike followed by one critical strike.
    ReadyWithPowers(12, 10);
    constexpr double kShakeDone = BattleController::kShakeSeconds + 0.1;
    engine::Transform& map = BattleController::map()->transform();
    const engine::Vec3 rest = map.Position();
    float plain = 0.f, critical = 0.f;
    // Millisecond frames sample the shake finely enough to catch its peaks, and 30000 of them cap
    // the wait at 30 s. Frames before the second shot count as plain, later ones as critical; a
    // remainder of the plain shake stays within 0.1 and cannot satisfy the critical lower bound.
    for (int i = 0; i < 30000 && controller().IsInCombat(); ++i) {
        host().Frame(0.001f);
        const engine::Vec3 d = map.Position() - rest;
        const float offset = std::sqrt(d.x * d.x + d.y * d.y);
        (CountOf("Audio/Shoot") < 2 ? plain : critical) = std::max(CountOf("Audio/Shoot") < 2 ? plain : critical, offset);
    }
    // The lower bounds prove that a shake took place at all, and that the critical one goes beyond
    // the plain one's limit. The small addition to the upper bounds absorbs float rounding.
    EXPECT_GT(plain, 0.02f);
    EXPECT_LE(plain, 0.1f + 1e-4f);
    EXPECT_GT(critical, 0.1f);
    EXPECT_LE(critical, 0.3f + 1e-4f);
    StepSeconds(kShakeDone);
    EXPECT_EQ(map.Position(), rest) << "a shake ends where it began";
}

TEST_F(CombatTest, TheCountDownWaitsShrinkByAFifth) {
    EnterBattle(1);
    // Equal powers of twelve give the longest count-down and no strikes after it.
    ReadyWithPowers(12, 12);
    // Millisecond frames, so that each wait ends within a millisecond of its time.
    for (int i = 0; i < 10000 && controller().IsInCombat(); ++i) host().Frame(0.001f);
    const std::vector<double> ticks = TimesOf("Audio/Tick");
    ASSERT_EQ(ticks.size(), 12u);
    // The first tick follows a lead-in of 0.25 s and the first wait of 0.15 s, so it sounds about
    // 0.4 s after the combat starts.
    EXPECT_NEAR(ticks[0] - combatStart_, 0.25 + 0.15, 0.003);
    double duration = 0.15;
    for (size_t i = 1; i < ticks.size(); ++i) {
        // Waits go 0.15, 0.12, 0.096 and so on, down to about 0.013 s for the eleventh gap. That
        // is shorter than an ordinary 60 Hz frame, hence the millisecond frames. Each tick may be
        // up to a frame late, which the tolerance covers at both ends of a gap.
        duration *= 0.8;
        EXPECT_NEAR(ticks[i] - ticks[i - 1], duration, 0.0021) << "wait " << i;
    }
    EXPECT_NEAR(ticks[1] - ticks[0], 0.12, 0.0021);
    EXPECT_NEAR(ticks[2] - ticks[1], 0.096, 0.0021);
}

TEST_F(CombatTest, AKillShowsItsTextEndsTheStageOnceAndNothingFollows) {
    EnterBattle(1);
    // The last two arguments are the health of the player's pet and of the enemy. With 1 health
    // the enemy falls to the first of five possible strikes.
    ReadyWithPowers(5, 0, 100000, 1);
    const int rounds = roundStarts_;
    ASSERT_TRUE(StepUntil([&] { return !stageOvers_.empty(); }, 20.0));
    StepNoting(0.1);
    EXPECT_EQ(stageOvers_, (std::vector<std::pair<bool, int>>{{true, 1}}));
    EXPECT_FALSE(controller().IsInCombat());
    // Long enough for the four remaining strikes to show up if the kill had failed to stop them.
    StepNoting(15.0);
    EXPECT_EQ(CountOf("Audio/Shoot"), 1) << "no strike after the kill";
    EXPECT_EQ(texts_.size(), 1u) << "the killing strike's text is shown";
    EXPECT_EQ(stageOvers_.size(), 1u);
    EXPECT_EQ(roundStarts_, rounds) << "no new round";
}

// The killing strike may be the round's last or come before others; either way the combat ends with it:
// no further orb or power spent, no new round and no die rolled under the result popup. The attacker is
// often back to idle by the time its shot lands, so the wait that follows a strike may not suspend at all.
TEST_F(CombatTest, AKillOnAnyStrikeOfTheRoundEndsTheCombatThere) {
    // With power 1 the kill is the round's last strike; with 5 four more would follow. Both must
    // end in the same state.
    for (int userPower : {1, 5}) {
        SCOPED_TRACE(userPower);
        EnterBattle(1);
        ReadyWithPowers(userPower, 0, 100000, 1);
        const int rounds = roundStarts_;
        for (int i = 0; i < 1200 && stageOvers_.empty(); ++i) StepNoting(kFrame);
        ASSERT_EQ(stageOvers_.size(), 1u);
        StepNoting(5.0);
        EXPECT_EQ(CountOf("Audio/Energy"), 1);
        EXPECT_EQ(OrbGroups(), (std::vector<int>{1}));
        // One point is spent per strike, so 1 leaves 0 and 5 leaves 4.
        EXPECT_EQ(user()->BattleModel()->Power(), userPower - 1) << "the strikes after the kill spend nothing";
        EXPECT_EQ(roundStarts_, rounds) << "no new round";
        EXPECT_FALSE(user()->BattleModel()->IsCanRollDice());
        EXPECT_FALSE(enemy()->BattleModel()->IsCanRollDice());
        // These records are cleared so that the second pass again finds one stage result and one
        // orb group; the round count needs no clearing, as it is compared with a saved value.
        stageOvers_.clear();
        orbsByFrame_.clear();
    }
}

TEST_F(CombatTest, ThePlayersPetDyingLosesTheStage) {
    EnterBattle(1);
    // The mirrored case: the enemy strikes with 3 against 0 and the player's pet has 1 health, so
    // the result carries false for a loss.
    ReadyWithPowers(0, 3, 1, 100000);
    ASSERT_TRUE(StepUntil([&] { return !stageOvers_.empty(); }, 20.0));
    StepSeconds(5.0);
    EXPECT_EQ(stageOvers_, (std::vector<std::pair<bool, int>>{{false, 1}}));
}

TEST_F(CombatTest, AListenerThatDestroysThePetsAtTheKillEndsEverythingQuietly) {
    EnterBattle(1);
    BattleController::onStageOver.AddListener([this](bool, const StageConfigItem&) {
        // The pets are destroyed inside the event, while the strike that raised it still has work
        // left. Whatever runs after the event must cope with pets that no longer exist, and its
        // damage text is still expected.
        for (Pet* pet : controller().Pets()) engine().DestroyImmediate(&pet->gameObject());
    });
    ReadyWithPowers(5, 0, 100000, 1);
    ASSERT_TRUE(StepUntil([&] { return !stageOvers_.empty(); }, 20.0));
    StepNoting(5.0);
    EXPECT_EQ(PetCount(), 0);
    EXPECT_EQ(texts_.size(), 1u) << "the step that killed still shows its text";
    EXPECT_EQ(stageOvers_.size(), 1u);
    EXPECT_EQ(controller().GetUserPet(), nullptr);
}

TEST_F(CombatTest, ARetryFromInsideTheStageOverLoadsAFreshBattle) {
    EnterBattle(1);
    bool retried = false;
    BattleController::onStageOver.AddListener([&](bool, const StageConfigItem&) {
        // The flag limits the retry to the first stage result, so a further one could not reload
        // the battle again.
        if (!retried) controller().RetryBattle();
        retried = true;
    });
    ReadyWithPowers(5, 0, 100000, 1);
    // The first map load came from entering the battle, so a count of two means that the retry has
    // loaded its own.
    ASSERT_TRUE(StepUntil([&] { return mapLoaded_ == 2 && !controller().IsLoadingBattle(); }, 20.0));
    StepSeconds(1.0);
    EXPECT_EQ(stageOvers_.size(), 1u);
    EXPECT_EQ(PetCount(), 2);
    ASSERT_NE(enemy(), nullptr);
    // The previous enemy died from 1 health; full health shows that this pet was built anew.
    EXPECT_EQ(enemy()->BattleModel()->Hp(), enemy()->BattleModel()->MaxHp());
    EXPECT_FALSE(controller().IsInCombat());
}

// The whole round without a hand in it: the enemy's AI rolls real dice through the power routine and
// declares ready, the player's pet stands at 0, the enemy strikes, and the next round begins.
TEST_F(CombatTest, ARoundOfTheEnemysOwnDiceEndsInItsStrikesAndANewRound) {
    EnterBattle(1);
    // The enemy may strike up to twelve times, so the player's pet gets enough health to survive
    // the round and let the next one start.
    user()->BattleModel()->SetMaxHp(100000);
    user()->BattleModel()->SetHp(100000);
    sounds_.clear();
    user()->Ready();
    const int rounds = roundStarts_;
    ASSERT_TRUE(StepUntil([&] { return enemy()->BattleModel()->IsReady(); }, 30.0));
    // Saved as soon as the enemy is ready, because strikes use up power. The player stands at 0,
    // so each point becomes one shot.
    const int power = enemy()->BattleModel()->Power();
    EXPECT_GT(power, 0);
    EXPECT_LE(power, 12);
    EXPECT_GE(CountOf("Audio/AddPower"), 1);
    EXPECT_EQ(models().inGameModel->RollAmountInPhase(), 0) << "the enemy's rolls are not the player's";
    ASSERT_TRUE(StepUntil([&] { return roundStarts_ > rounds; }, 60.0));
    EXPECT_EQ(CountOf("Audio/Shoot"), power);
    EXPECT_LT(user()->BattleModel()->Hp(), 100000);
}

TEST_F(CombatTest, APetDeclaringReadyTwiceDoesNotStartTheCombatAlone) {
    EnterBattle(1);
    // With its AI running the enemy could declare itself ready and start the combat, which would
    // hide a double count of the player's pet.
    enemy()->StopAI();
    user()->Ready();
    user()->Ready();
    EXPECT_EQ(controller().PetReadyCount(), 1);
    EXPECT_FALSE(controller().IsInCombat());
    enemy()->Ready();
    EXPECT_TRUE(controller().IsInCombat());
    EXPECT_EQ(controller().PetReadyCount(), 0);
}

// One die added to a given power. Peak is the highest power seen while the roll is handled, after
// is what remains once the rule of twelve has been applied, and the two differ only for an
// overshoot.
struct RollCase {
    const char* name;
    friend void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }
    bool enemyRolls;
    int powerBefore, dice;
    int peak, after;
    bool ready, twelve;
};

class CombatRolls : public CombatTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(CombatRolls, ADieAddsToThePowerThenTheRuleOfTwelve) {
    const RollCase& c = GetParam();
    EnterBattle(1);
    enemy()->StopAI();
    Pet* pet = c.enemyRolls ? enemy() : user();
    pet->BattleModel()->SetPower(c.powerBefore);
    // The wait below ends when the pet may roll again or is ready. Rolling has to be off
    // beforehand, or the loop would finish before the die had been counted.
    pet->SetCanRollDice(false);
    sounds_.clear();
    // Raises the roll event by hand, so the number is fixed and no die has to be thrown.
    pet->onPetRollDice.Invoke(*pet, c.dice);
    int peak = 0;
    for (int i = 0; i < 300 && !(pet->IsCanRollDice() || pet->BattleModel()->IsReady()); ++i) {
        Step();
        // Sampled every frame because an overshoot is visible only for a time: 10 + 5 shows 15 and
        // then drops to 6.
        peak = std::max(peak, pet->BattleModel()->Power());
    }
    EXPECT_EQ(peak, c.peak);
    EXPECT_EQ(pet->BattleModel()->Power(), c.after);
    EXPECT_EQ(pet->BattleModel()->IsReady(), c.ready);
    EXPECT_EQ(pet->IsCanRollDice(), !c.ready);
    EXPECT_EQ(CountOf("Audio/AddPower"), 1);
    EXPECT_EQ(CountOf("Audio/OverPower"), c.peak > 12 ? 1 : 0);
    EXPECT_EQ(CountOf("Audio/FullPower"), c.twelve ? 1 : 0);
    // The recorded flag is true when the enemy rolled the twelve, and nothing is recorded for any
    // other result.
    EXPECT_EQ(roll12s_, c.twelve ? std::vector<bool>{c.enemyRolls} : std::vector<bool>{});
    EXPECT_EQ(models().inGameModel->RollAmountInPhase(), c.enemyRolls ? 0 : 1);
    EXPECT_EQ(controller().PetReadyCount(), c.ready ? 1 : 0);
}

// An overshoot ends the pet's rolling just as a twelve does, although it leaves only 6. Staying
// below twelve, as with 3 + 4 = 7, lets the pet roll again.
INSTANTIATE_TEST_SUITE_P(
    Rules, CombatRolls,
    ::testing::Values(RollCase{"Overshoot", false, 10, 5, 15, 6, true, false},
                      RollCase{"Twelve", false, 7, 5, 12, 12, true, true},
                      RollCase{"EnemyTwelve", true, 7, 5, 12, 12, true, true},
                      RollCase{"BelowTwelve", false, 3, 4, 7, 7, false, false}),
    [](const ::testing::TestParamInfo<RollCase>& info) { return std::string(info.param.name); });

// The Roll12 quests count the player's twelves only; PlayBattle counts every load of a battle.
TEST_F(CombatTest, QuestsCountBattlesPlayedAndThePlayersTwelves) {
    // Gives one counter per configured quest of the type, so comparing whole vectors checks that
    // every such quest moved by the same amount.
    auto counters = [this](QuestType type) {
        std::vector<int> values;
        for (const QuestConfigItem* row : game()->configs()->questConfig->GetQuests(type))
            values.push_back(models().questListModel->GetQuest(row->id)->Counter());
        return values;
    };
    const size_t battles = counters(QuestType::PlayBattle).size();
    const size_t twelves = counters(QuestType::Roll12).size();
    // Without at least one quest of each type the later comparisons would match empty vectors and
    // prove nothing.
    ASSERT_GE(battles, 1u);
    ASSERT_GE(twelves, 1u);

    EnterBattle(1);
    EXPECT_EQ(counters(QuestType::PlayBattle), std::vector<int>(battles, 1));
    enemy()->StopAI();
    // Both pets reach 7 + 5 = 12. Two twelves are recorded, yet the quest counters are expected at
    // 1, so the enemy's does not count.
    for (Pet* pet : {enemy(), user()}) {
        pet->BattleModel()->SetPower(7);
        pet->onPetRollDice.Invoke(*pet, 5);
    }
    ASSERT_TRUE(StepUntil([&] { return roll12s_.size() == 2; }, 5.0));
    EXPECT_EQ(counters(QuestType::Roll12), std::vector<int>(twelves, 1));

    controller().RetryBattle();
    ASSERT_TRUE(StepUntil([&] { return mapLoaded_ == 2 && !controller().IsLoadingBattle(); }, 5.0));
    EXPECT_EQ(counters(QuestType::PlayBattle), std::vector<int>(battles, 2));
}

}  // namespace
}  // namespace Zorvale::testing
