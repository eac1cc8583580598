// The battle's pause, driven by name in the running battle with a fixed step: the menu holds the round
// where it stands (powers, hit points, dice in flight, the enemy's rolls, the count-down and the strikes)
// while its own animation runs on real time; "Go on" carries on from there; "Leave" is a lost stage, paid
// and recorded as one, and the way home; and what the pause does at the end of a stage.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/battle/BattleStatView.h"
#include "game/battle/BattleView.h"
#include "game/battle/EffectView.h"
#include "game/models/CurrencyModel.h"
#include "game/models/InGameModel.h"
#include "game/models/StageListModel.h"
#include "game/models/StageModel.h"
#include "game/models/UserModel.h"
#include "game/progression/popups/PopupPauseView.h"
#include "game/shell/PopupManager.h"
#include "tests/game/battle/BattleControllerFixture.h"

namespace Zorvale::testing {
namespace {

// What moves in a round, read at one moment.
struct RoundState {
    double gameTime;
    int userPower, enemyPower, userHp, enemyHp;
    bool userCanRoll, enemyCanRoll, userReady, enemyReady;
    int playerRolls, enemyRolls, shots;
    std::vector<engine::Vec3> dice;
    bool operator==(const RoundState&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const RoundState& s) {
        return os << "time " << s.gameTime << ", power " << s.userPower << "/" << s.enemyPower << ", hp " << s.userHp
                  << "/" << s.enemyHp << ", can roll " << s.userCanRoll << "/" << s.enemyCanRoll << ", ready "
                  << s.userReady << "/" << s.enemyReady << ", rolls " << s.playerRolls << "/" << s.enemyRolls
                  << ", shots " << s.shots << ", dice " << s.dice.size();
    }
};

const char* const kRecordKeys[] = {"KLO_MVC_PETLISTMODEL",   "KLO_MVC_STAGELISTMODEL", "KLO_MVC_FOODLISTMODEL",
                                   "KLO_MVC_FACTORYMODEL",   "KLO_MVC_SETTINGMODEL",   "KLO_MVC_PETCHOOSEMODEL",
                                   "KLO_MVC_CURRENCYMODEL",  "KLO_MVC_INGAMEMODEL",    "KLO_MVC_USERMODEL",
                                   "KLO_MVC_QUESTLISTMODEL"};

class BattlePauseTest : public BattleControllerFixture {
protected:
    PopupManager& popups() { return *game()->popupManager(); }
    BattleView* hud() {
        engine::GameObject* go = engine().Find("BattleView");
        return go ? go->GetComponent<BattleView>() : nullptr;
    }
    float TimeScale() { return engine().time().timeScale; }
    bool Paused() { return popups().IsShowing(PopupType::Pause); }

    // Enters the stage and notes every roll of its enemy.
    void Enter(int mapId) {
        EnterBattle(mapId);
        enemyRolls_ = 0;
        enemy()->onPetRollDice.AddListener([this](Pet&, int) { ++enemyRolls_; });
    }
    // Taps the pause and steps until its menu stands open (on real time: the game's own stands still).
    void PauseByTap() {
        ASSERT_TRUE(Tap("btnPause"));
        ASSERT_TRUE(Paused());
        ASSERT_TRUE(StepUntil([&] { return OpenScale() >= 0.999f; }, 1.0)) << "the menu opens on real time";
    }
    float OpenScale() {
        engine::GameObject* go = engine().Find("PopupPause");
        auto* menu = go ? go->GetComponent<PopupPauseView>() : nullptr;
        return menu && menu->content ? menu->content->transform().LocalScale().x : 0.f;
    }
    // Taps "Go on" and steps until the menu has gone.
    void GoOnByTap() {
        ASSERT_TRUE(Tap("btnGoOn"));
        ASSERT_TRUE(StepUntil([&] { return !Paused(); }, 1.0));
    }

    RoundState Now() {
        std::vector<engine::Vec3> dice;
        for (engine::GameObject* go : engine().FindAll("Dice")) dice.push_back(go->transform().Position());
        const PetBattleModel& u = *user()->BattleModel();
        const PetBattleModel& e = *enemy()->BattleModel();
        return {engine().time().time,
                u.Power(),
                e.Power(),
                u.Hp(),
                e.Hp(),
                u.IsCanRollDice(),
                e.IsCanRollDice(),
                u.IsReady(),
                e.IsReady(),
                models().inGameModel->RollAmountInPhase(),
                enemyRolls_,
                CountOf("Audio/Shoot"),
                dice};
    }

    std::map<std::string, std::string> Records() {
        std::map<std::string, std::string> records;
        for (const char* key : kRecordKeys) records[key] = store().GetString(key);
        return records;
    }
    static std::set<std::string> Changed(const std::map<std::string, std::string>& before,
                                         const std::map<std::string, std::string>& after) {
        std::set<std::string> changed;
        for (const auto& [key, value] : after)
            if (before.at(key) != value) changed.insert(key);
        return changed;
    }
    // The training scene, settled, with no interstitial over it.
    bool BackInTraining() {
        return engine().scenes().ActiveScene() == "scn_Game" && !engine().scenes().IsLoading() &&
               !engine().Find("PopupLoading") && !engine().Find("AdsInterstitial");
    }

    int enemyRolls_ = 0;
};

// The player's die is in the air and the enemy rolls by itself: over five seconds of paused play nothing
// moves, taps on the HUD under the menu do nothing, and "Go on" lets the same die land.
TEST_F(BattlePauseTest, APauseMidRoundHoldsTheDiceThePowersAndTheEnemyUntilGoOn) {
    Enter(3);
    ASSERT_TRUE(StepUntil([&] { return enemyRolls_ >= 1; }, 3.0)) << "the enemy's AI rolls";
    ASSERT_TRUE(StepUntil([&] { return enemy()->IsCanRollDice() || enemy()->BattleModel()->IsReady(); }, 5.0));
    ASSERT_TRUE(Tap("btnRollDice"));
    StepSeconds(0.3);
    ASSERT_FALSE(engine().FindAll("Dice").empty()) << "the player's die is in flight";

    PauseByTap();
    EXPECT_EQ(TimeScale(), 0.f);
    EXPECT_TRUE(controller().IsPaused());
    const RoundState held = Now();
    StepSeconds(5.0);
    EXPECT_EQ(Now(), held);
    // The menu's backdrop takes the taps meant for the HUD below it.
    ASSERT_TRUE(Tap("btnReady"));
    ASSERT_TRUE(Tap("btnPause"));
    StepSeconds(1.0);
    EXPECT_EQ(Now(), held);
    EXPECT_TRUE(Paused());

    GoOnByTap();
    EXPECT_EQ(TimeScale(), 1.f);
    EXPECT_FALSE(controller().IsPaused());
    EXPECT_NEAR(engine().time().time, held.gameTime, 2 * kFrame) << "the game's time went on from where it stood";
    // The same die lands and is counted; the enemy plays on.
    const int rolls = enemyRolls_;
    ASSERT_TRUE(StepUntil([&] { return engine().FindAll("Dice").empty(); }, 3.0));
    ASSERT_TRUE(StepUntil([&] { return user()->IsCanRollDice() || user()->BattleModel()->IsReady(); }, 3.0));
    EXPECT_GT(user()->BattleModel()->Power(), 0);
    EXPECT_EQ(models().inGameModel->RollAmountInPhase(), 1);
    EXPECT_TRUE(StepUntil([&] { return enemyRolls_ > rolls || enemy()->BattleModel()->IsReady(); }, 5.0));
}

// Mid-combat: the strikes stop between two shots and the round ends exactly as it would have.
TEST_F(BattlePauseTest, APauseDuringTheStrikesHoldsTheCombatAndGoOnFinishesTheRound) {
    Enter(1);
    ReadyWithPowers(6, 2);  // four strikes of the player's pet
    const int attack = user()->BattleModel()->Attack();
    const int armor = enemy()->BattleModel()->Armor();
    const int rounds = roundStarts_;
    ASSERT_TRUE(StepUntil([&] { return enemy()->BattleModel()->Hp() < 100000; }, 10.0));
    StepSeconds(0.3);

    PauseByTap();
    const RoundState held = Now();
    ASSERT_TRUE(controller().IsInCombat());
    ASSERT_GE(held.shots, 1);
    ASSERT_LT(held.shots, 4);
    StepSeconds(5.0);
    EXPECT_EQ(Now(), held);
    EXPECT_EQ(roundStarts_, rounds);

    GoOnByTap();
    ASSERT_TRUE(StepUntil([&] { return roundStarts_ > rounds; }, 20.0));
    EXPECT_EQ(CountOf("Audio/Shoot"), 4);
    EXPECT_EQ(100000 - enemy()->BattleModel()->Hp(), 4 * BattleController::CaculateDamage(false, attack, armor));
    EXPECT_EQ(user()->BattleModel()->Hp(), 100000);
    EXPECT_TRUE(stageOvers_.empty());
}

// "Leave" writes what a lost stage and its "Home" write (the interstitial count on the user record; no
// stage won, nothing paid), sends the same "lose" event, and goes home; the next battle plays normally.
TEST_F(BattlePauseTest, LeaveIsALostStageThatPaysNothingAndAFreshBattleFollows) {
    JournalAnalytics();
    const int credits = models().currencyModel->FoodCreate();
    const int wins = models().stageListModel->WinCount();

    // A lost stage, left by its popup's "Home".
    Enter(1);
    const auto beforeLoss = Records();
    ReadyWithPowers(0, 3, 1, 100000);
    ASSERT_TRUE(StepUntil([&] { return popups().IsShowing(PopupType::Lose); }, 20.0));
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("btnClose"));
    ASSERT_TRUE(StepUntil([&] { return BackInTraining(); }, 10.0));
    const auto afterLoss = Records();
    const int adsAfterLoss = models().userModel->AdsAmount();

    // The same stage, left by the pause menu in the middle of a round.
    Enter(1);
    ASSERT_TRUE(Tap("btnRollDice"));
    StepSeconds(0.3);
    const auto beforeLeave = Records();
    PauseByTap();
    ASSERT_TRUE(Tap("btnLeave"));
    EXPECT_EQ(TimeScale(), 1.f) << "the way home runs in the game's time";
    ASSERT_TRUE(StepUntil([&] { return BackInTraining(); }, 10.0));
    StepSeconds(1.0);
    const auto afterLeave = Records();

    EXPECT_EQ(stageOvers_, (std::vector<std::pair<bool, int>>{{false, 1}, {false, 1}}));
    EXPECT_EQ(analytics_, (std::vector<std::string>{"lose {\"level\":1}", "lose {\"level\":1}"}));
    EXPECT_EQ(Changed(beforeLeave, afterLeave), Changed(beforeLoss, afterLoss));
    EXPECT_EQ(models().userModel->AdsAmount(), adsAfterLoss + 1);
    EXPECT_EQ(models().currencyModel->FoodCreate(), credits);
    EXPECT_EQ(models().stageListModel->WinCount(), wins);
    EXPECT_FALSE(models().stageListModel->GetStage(1)->IsWin());
    EXPECT_FALSE(popups().IsAnyPopup());
    EXPECT_EQ(CountOf("Audio/Lose"), 1) << "only the stage that was fought to its end plays the lose phrase";
    EXPECT_TRUE(controller().Pets().empty());

    // A new battle: it rolls, lands, pauses and goes on as the first did.
    Enter(1);
    EXPECT_FALSE(controller().IsPaused());
    EXPECT_TRUE(hud()->btnPause->gameObject().ActiveInHierarchy());
    ASSERT_TRUE(Tap("btnRollDice"));
    ASSERT_TRUE(StepUntil([&] { return user()->IsCanRollDice() || user()->BattleModel()->IsReady(); }, 5.0));
    EXPECT_GT(user()->BattleModel()->Power(), 0);
    PauseByTap();
    GoOnByTap();
    EXPECT_EQ(TimeScale(), 1.f);
}

// Once a pet has died there is nothing to pause: the button goes, and neither a tap nor the controller
// pauses the end of the stage.
TEST_F(BattlePauseTest, ThereIsNoPauseOnceTheStageIsOver) {
    Enter(3);
    JournalAnalytics();
    ReadyWithPowers(3, 0, 100000, 1);
    ASSERT_TRUE(StepUntil([&] { return !stageOvers_.empty(); }, 20.0));
    EXPECT_FALSE(hud()->btnPause->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(Tap("btnPause"));
    hud()->btnPause->onClick().Invoke();  // a click that arrives anyway
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(controller().CanPause());
    EXPECT_FALSE(controller().Pause());
    EXPECT_FALSE(controller().LeaveStage()) << "a stage already over cannot be left as a defeat";
    EXPECT_EQ(TimeScale(), 1.f);
    EXPECT_TRUE(StepUntil([&] { return popups().IsShowing(PopupType::Chest); }, 3.0));
    EXPECT_EQ(analytics_, std::vector<std::string>{"win {\"level\":3}"});
}

// The pause holds from the frame after its tap, so the killing shot can still land in the tap's frame:
// the stage ends there, the battle resumes at once and the menu closes by itself; the win stands.
TEST_F(BattlePauseTest, AKillLandingAsThePauseOpensEndsTheStageAndClosesTheMenu) {
    Enter(3);
    JournalAnalytics();
    ReadyWithPowers(1, 0, 100000, 1);
    EffectView* shot = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            engine::GameObject* go = engine().Find("ShotEffect");
            shot = go ? go->GetComponent<EffectView>() : nullptr;
            return shot && shot->isComplete;
        },
        10.0));
    ASSERT_TRUE(stageOvers_.empty()) << "the strike lands in the next frame";
    hud()->btnPause->onClick().Invoke();
    ASSERT_TRUE(Paused());
    Step();

    EXPECT_EQ(stageOvers_, (std::vector<std::pair<bool, int>>{{true, 3}}));
    EXPECT_FALSE(controller().IsPaused());
    EXPECT_EQ(TimeScale(), 1.f);
    EXPECT_FALSE(hud()->btnPause->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(StepUntil([&] { return !Paused(); }, 1.0)) << "the menu closes itself";
    EXPECT_TRUE(StepUntil([&] { return popups().IsShowing(PopupType::Chest); }, 3.0));
    EXPECT_EQ(analytics_, std::vector<std::string>{"win {\"level\":3}"});
}

// However the menu goes, the game's time is never left standing: a menu closed by all popups closing,
// and one taken down with its scene.
TEST_F(BattlePauseTest, TheBattleResumesHoweverTheMenuGoes) {
    Enter(1);
    PauseByTap();
    popups().CloseAllPopup();
    ASSERT_TRUE(StepUntil([&] { return !Paused(); }, 1.0));
    EXPECT_EQ(TimeScale(), 1.f);
    EXPECT_FALSE(controller().IsPaused());

    PauseByTap();
    engine::GameObject* menu = engine().Find("PopupPause");
    ASSERT_NE(menu, nullptr);
    engine().DestroyImmediate(menu);
    EXPECT_EQ(TimeScale(), 1.f);
    EXPECT_FALSE(controller().IsPaused());
    EXPECT_FALSE(Paused());

    // A pause while the stage loads, or with no battle at all, is refused.
    controller().EndBattleAndBackTrainingScene();
    EXPECT_FALSE(controller().Pause());
    ASSERT_TRUE(StepUntil([&] { return BackInTraining(); }, 10.0));
    EXPECT_FALSE(controller().Pause());
    EXPECT_EQ(TimeScale(), 1.f);
}

}  // namespace
}  // namespace Zorvale::testing
