// The battle HUD in a running battle, tapped by name: the three buttons through a round (free rolls, the
// ad roll, rolling, ready, the next round), the ad roll's outcomes, the red flash, the stage title and
// boss badge, the dice and orbs travelling through the panels, and the end of a stage.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Singleton.h"
#include "game/battle/BattleStatView.h"
#include "game/battle/BattleView.h"
#include "game/battle/DiceView.h"
#include "game/models/InGameModel.h"
#include "game/progression/popups/ChestView.h"
#include "game/progression/popups/PopupWinView.h"
#include "game/shell/AdsManager.h"
#include "game/shell/AnalyticController.h"
#include "game/shell/IAnalyticsService.h"
#include "game/shell/AudioType.h"
#include "game/shell/CanvasUIBattleView.h"
#include "game/shell/PopupManager.h"
#include "tests/game/battle/BattleControllerFixture.h"

namespace Zorvale::testing {
namespace {

using KLOFramework::Singleton;

class BattleViewTest : public BattleControllerFixture {
protected:
    void Enter(int mapId) {
        EnterBattle(mapId);
        enemy()->StopAI();
        ASSERT_NE(hud(), nullptr);
    }
    BattleView* hud() {
        engine::GameObject* go = engine().Find("BattleView");
        return go ? go->GetComponent<BattleView>() : nullptr;
    }
    struct Buttons {
        bool freeShown, adsShown, freeOn, adsOn, readyOn;
        bool operator==(const Buttons&) const = default;
        friend std::ostream& operator<<(std::ostream& os, const Buttons& b) {
            return os << "free " << (b.freeShown ? "shown" : "hidden") << (b.freeOn ? "/on" : "/off") << ", ads "
                      << (b.adsShown ? "shown" : "hidden") << (b.adsOn ? "/on" : "/off") << ", ready "
                      << (b.readyOn ? "on" : "off");
        }
    };
    Buttons ButtonsNow() {
        BattleView& v = *hud();
        return {v.btnRollDice->gameObject().ActiveInHierarchy(), v.btnRollDiceAds->gameObject().ActiveInHierarchy(),
                v.btnRollDice->Interactable(), v.btnRollDiceAds->Interactable(), v.btnReady->Interactable()};
    }
    static constexpr Buttons kFreeRoll{true, false, true, true, true};
    static constexpr Buttons kAdRoll{false, true, true, true, true};
    static constexpr Buttons kFreeWaiting{true, false, false, false, false};
    static constexpr Buttons kAdWaiting{false, true, false, false, false};

    int Rolls() const { return models().inGameModel->RollAmountInPhase(); }
    // Taps the roll and waits for the die to be added; the power is put back to 0 so the next roll
    // cannot make the pet ready.
    void RollOnce(const std::string& button = "btnRollDice") {
        ASSERT_TRUE(Tap(button));
        ASSERT_TRUE(StepUntil([&] { return user()->IsCanRollDice() || user()->BattleModel()->IsReady(); }, 5.0));
        if (user()->BattleModel()->IsReady()) return;
        user()->BattleModel()->SetPower(0);
    }
    AdsManager& ads() { return *Singleton<AdsManager>::instance(); }
    PopupManager& popups() { return *game()->popupManager(); }
    float FlashAlpha() { return hud()->imgTakeDamage->GetColor().a; }
};

TEST_F(BattleViewTest, TheButtonsThroughARound) {
    Enter(1);
    EXPECT_EQ(ButtonsNow(), kFreeRoll) << "round start";

    ASSERT_TRUE(Tap("btnRollDice"));
    EXPECT_EQ(ButtonsNow(), kFreeWaiting) << "while the die rolls";
    ASSERT_TRUE(StepUntil([&] { return engine().Find("Dice") != nullptr; }, 1.0));
    StepSeconds(1.0);
    EXPECT_FALSE(user()->IsCanRollDice());
    EXPECT_EQ(ButtonsNow(), kFreeWaiting) << "while the die flies";
    ASSERT_TRUE(StepUntil([&] { return user()->IsCanRollDice() || user()->BattleModel()->IsReady(); }, 5.0));
    user()->BattleModel()->SetPower(0);
    EXPECT_EQ(ButtonsNow(), kFreeRoll) << "after one roll";
    RollOnce();
    RollOnce();
    EXPECT_EQ(Rolls(), 3);
    EXPECT_EQ(ButtonsNow(), kAdRoll) << "after three rolls";

    ASSERT_TRUE(Tap("btnReady"));
    EXPECT_TRUE(user()->BattleModel()->IsReady());
    EXPECT_EQ(ButtonsNow(), kAdWaiting) << "ready";
    EXPECT_FALSE(Tap("btnRollDice")) << "the free roll is hidden";
    StepSeconds(1.0);
    EXPECT_EQ(ButtonsNow(), kAdWaiting) << "ready, until the next round";

    // The enemy declares too; both at 0, so no strike and the next round begins.
    const int rounds = roundStarts_;
    enemy()->Ready();
    ASSERT_TRUE(StepUntil([&] { return roundStarts_ > rounds; }, 5.0));
    EXPECT_EQ(Rolls(), 0);
    EXPECT_EQ(ButtonsNow(), kFreeRoll) << "next round";
}

TEST_F(BattleViewTest, TheAdRollRollsOnlyAfterAWatchedAd) {
    Enter(1);
    for (int i = 0; i < 3; ++i) RollOnce();
    ASSERT_EQ(ButtonsNow(), kAdRoll);

    // No ad ready: nothing opens and nothing is rolled.
    ads().SetAdsMode(AdsMode::None);
    ASSERT_TRUE(Tap("btnRollDiceAds"));
    StepSeconds(0.5);
    EXPECT_FALSE(popups().IsShowing(PopupType::Ads));
    EXPECT_EQ(Rolls(), 3);
    EXPECT_TRUE(user()->IsCanRollDice());

    // The player gives up on the video: no roll.
    ads().SetAdsMode(AdsMode::Ready);
    ASSERT_TRUE(Tap("btnRollDiceAds"));
    StepSeconds(0.5);
    ASSERT_TRUE(popups().IsShowing(PopupType::Ads));
    ASSERT_TRUE(Tap("btnCancel"));
    StepSeconds(0.6);
    EXPECT_EQ(Rolls(), 3);
    EXPECT_TRUE(user()->IsCanRollDice());

    // The network reports a failed video: no roll either.
    ads().SetAdsMode(AdsMode::Fail);
    ASSERT_TRUE(Tap("btnRollDiceAds"));
    StepSeconds(3.2);
    ASSERT_TRUE(Tap("btnClose"));
    StepSeconds(0.6);
    EXPECT_EQ(Rolls(), 3);
    EXPECT_TRUE(user()->IsCanRollDice());

    // Watched to the end: one roll, with the button's sound.
    ads().SetAdsMode(AdsMode::Ready);
    ASSERT_TRUE(Tap("btnRollDiceAds"));
    StepSeconds(3.2);
    const int buttons = CountOf("Audio/Click");
    ASSERT_TRUE(Tap("btnClose"));
    StepSeconds(0.6);
    EXPECT_EQ(Rolls(), 4);
    EXPECT_FALSE(user()->IsCanRollDice());
    EXPECT_GT(CountOf("Audio/Click"), buttons);
}

TEST_F(BattleViewTest, AWatchedAdThatEndsAfterThePetIsReadyRollsNothing) {
    Enter(1);
    for (int i = 0; i < 3; ++i) RollOnce();
    ASSERT_TRUE(Tap("btnRollDiceAds"));
    StepSeconds(3.2);
    user()->Ready();  // the turn ended while the video played
    ASSERT_TRUE(Tap("btnClose"));
    StepSeconds(0.6);
    EXPECT_EQ(Rolls(), 3);
    EXPECT_EQ(engine().Find("Dice"), nullptr);
}

// The buttons are off while a die is out, but a click that arrives anyway (a tap in the frame the turn
// ends, a script, a late ad reward) must not declare ready mid-roll: the die's end would then give the
// ready pet its turn back.
TEST_F(BattleViewTest, ClicksWhileTheDieIsOutDoNothing) {
    Enter(1);
    ASSERT_TRUE(Tap("btnRollDice"));
    ASSERT_EQ(Rolls(), 1);
    hud()->btnReady->onClick().Invoke();
    hud()->btnRollDice->onClick().Invoke();
    EXPECT_FALSE(user()->BattleModel()->IsReady());
    EXPECT_EQ(Rolls(), 1);
    ASSERT_TRUE(StepUntil([&] { return user()->IsCanRollDice() || user()->BattleModel()->IsReady(); }, 5.0));
    EXPECT_EQ(engine().FindAll("Dice").size(), 0u);
}

TEST_F(BattleViewTest, OnlyAHitOnThePlayersPetFlashesTheScreen) {
    Enter(1);
    EXPECT_FLOAT_EQ(FlashAlpha(), 0.f);
    enemy()->TakeDamage(1);
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(FlashAlpha(), 0.f);

    user()->TakeDamage(1);
    StepSeconds(0.1);
    EXPECT_GT(FlashAlpha(), 0.9f);
    StepSeconds(0.2);
    EXPECT_GT(FlashAlpha(), 0.f);
    EXPECT_LT(FlashAlpha(), 0.9f);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(FlashAlpha(), 0.f);
    // It never takes a tap meant for the buttons under it.
    EXPECT_FALSE(hud()->imgTakeDamage->RaycastTarget());
}

TEST_F(BattleViewTest, TheStageTitleAndTheBossBadge) {
    struct Case {
        int mapId;
        const char* title;
        bool boss;
    };
    for (const Case& c : {Case{7, "Stage <color=yellow>7</color>", false}, Case{10, "Stage <color=yellow>10</color>", true}}) {
        SCOPED_TRACE(c.mapId);
        Enter(c.mapId);
        EXPECT_EQ(hud()->txtStage->GetText(), c.title);
        EXPECT_EQ(hud()->imgBoss->gameObject().ActiveInHierarchy(), c.boss);
        controller().EndBattleAndBackTrainingScene();
        StepSeconds(2.0);
    }
}

// Once the player's pet is ready the line says what the enemy does: still rolling, then ready; the next
// round and the end of the stage take it away.
TEST_F(BattleViewTest, TheStatusLineSaysWhatTheEnemyDoesWhileThePlayerWaits) {
    Enter(1);
    auto status = [&] {
        return hud()->goEnemyStatus->ActiveInHierarchy() ? hud()->txtEnemyStatus->GetText() : std::string("(none)");
    };
    EXPECT_EQ(status(), "(none)") << "round start";
    RollOnce();
    EXPECT_EQ(status(), "(none)") << "the player still rolls";
    ASSERT_TRUE(Tap("btnReady"));
    EXPECT_EQ(status(), "Enemy is rolling...");
    StepSeconds(1.0);
    EXPECT_EQ(status(), "Enemy is rolling...");
    const int rounds = roundStarts_;
    enemy()->Ready();  // both at 0: no strike, and the next round begins
    EXPECT_EQ(status(), "Enemy is ready");
    StepSeconds(0.4);
    EXPECT_EQ(status(), "Enemy is ready") << "through the combat";
    ASSERT_TRUE(StepUntil([&] { return roundStarts_ > rounds; }, 5.0));
    EXPECT_EQ(status(), "(none)") << "next round";

    // The enemy ready first: the line says so as soon as the player is.
    enemy()->StopAI();
    enemy()->Ready();
    EXPECT_EQ(status(), "(none)");
    ASSERT_TRUE(Tap("btnReady"));
    EXPECT_EQ(status(), "Enemy is ready");
    // It never takes a tap.
    EXPECT_FALSE(hud()->goEnemyStatus->GetComponent<engine::Image>()->RaycastTarget());
    EXPECT_FALSE(hud()->txtEnemyStatus->RaycastTarget());
}

TEST_F(BattleViewTest, TheStatusLineGoesWithTheEndOfTheStage) {
    Enter(1);
    user()->BattleModel()->SetPower(3);
    ASSERT_TRUE(Tap("btnReady"));
    ASSERT_EQ(hud()->txtEnemyStatus->GetText(), "Enemy is rolling...");
    ReadyWithPowers(3, 0, 100000, 1);
    ASSERT_TRUE(StepUntil([&] { return !stageOvers_.empty(); }, 20.0));
    EXPECT_FALSE(hud()->goEnemyStatus->ActiveInHierarchy());
}

TEST_F(BattleViewTest, TheHudAndPanelsLiveOnTheBattleCanvasClearOfThePets) {
    Enter(58);  // a big last-form enemy
    engine::Transform* canvas = CanvasUIBattleView::CanvasTranform();
    EXPECT_EQ(hud()->transform().Parent(), canvas);
    EXPECT_EQ(hud()->Model(), user());
    EXPECT_EQ(game()->audioManager()->CurrentMusicKey(), AudioType::BackgroundBattle);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The pets' bodies (and the points a little above and below) are under no panel, no button and not
    // under the status line.
    std::vector<engine::Rect> covers;
    for (BattleStatView* panel : {user()->View(), enemy()->View()})
        covers.push_back(panel->GetComponent<engine::RectTransform>()->GetWorldRect());
    for (const auto& button : {hud()->btnRollDice, hud()->btnReady, hud()->btnPause})
        covers.push_back(button->GetComponent<engine::RectTransform>()->GetWorldRect());
    covers.push_back(hud()->goEnemyStatus->GetComponent<engine::RectTransform>()->GetWorldRect());
    for (Pet* pet : {user(), enemy()}) {
        const engine::Vec3 feet = camera->WorldToScreenPoint(pet->transform().Position());
        for (float up : {20.f, 80.f, 160.f}) {
            for (const engine::Rect& r : covers)
                EXPECT_FALSE(feet.x >= r.x && feet.x <= r.xMax() && feet.y + up >= r.y && feet.y + up <= r.y + r.height)
                    << (pet->IsEnemy() ? "enemy" : "player") << " +" << up;
        }
    }
}

TEST_F(BattleViewTest, ARolledDieStopsOverItsPanelAndSlidesIntoItsGauge) {
    Enter(1);
    ASSERT_TRUE(Tap("btnRollDice"));
    DiceView* die = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        engine::GameObject* go = engine().Find("Dice");
        die = go ? go->GetComponent<DiceView>() : nullptr;
        return die != nullptr;
    }, 1.0));
    engine::Ref<DiceView> ref(die);
    BattleStatView& panel = *user()->View();
    const engine::Vec3 stop = panel.dicePos()->Position();
    const engine::Vec3 gauge = panel.sldPos()->Position();
    // At the end of its first leg it rests on the panel's die point, then lands on the gauge.
    ASSERT_TRUE(StepUntil([&] { return ref && ref->transform().LocalScale().x >= 0.999f; }, 2.0));
    StepSeconds(0.6);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(ref->transform().Position().x, stop.x, 1.f);
    EXPECT_NEAR(ref->transform().Position().y, stop.y, 1.f);
    ASSERT_TRUE(StepUntil([&] { return !ref || ref->isComplete; }, 3.0));
    if (ref) {
        EXPECT_NEAR(ref->transform().Position().x, gauge.x, 1.f);
        EXPECT_NEAR(ref->transform().Position().y, gauge.y, 1.f);
    }
    Step();
    engine::GameObject* landing = engine().Find("DiceLanding");
    ASSERT_NE(landing, nullptr);
    EXPECT_NEAR(landing->transform().Position().x, gauge.x, 1.f);
    EXPECT_NEAR(landing->transform().Position().y, gauge.y, 1.f);
}

TEST_F(BattleViewTest, EnergyOrbsLeaveTheStrikersPanel) {
    Enter(1);
    ReadyWithPowers(3, 1);
    engine::GameObject* orb = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (orb = engine().Find("Energy")) != nullptr; }, 5.0));
    // Seen at the end of its first frame, one step of its jump away from the panel's icon point, and far
    // from the pet it flies to.
    const engine::Vec3 from = user()->View()->iconPos()->Position();
    const engine::Vec3 at = orb->transform().Position();
    const engine::Vec3 pet = engine::Camera::Main()->WorldToScreenPoint(user()->transform().Position());
    EXPECT_LT(std::hypot(at.x - from.x, at.y - from.y), 60.f) << at.x << "," << at.y;
    EXPECT_GT(std::hypot(at.x - pet.x, at.y - pet.y), 150.f);
}

TEST_F(BattleViewTest, DefeatShakesAndShrinksThePlayersPetThenOpensTheLosePopup) {
    Enter(1);
    JournalAnalytics();
    ReadyWithPowers(0, 3, 1, 100000);
    ASSERT_TRUE(StepUntil([&] { return !stageOvers_.empty(); }, 20.0));
    EXPECT_EQ(analytics_, std::vector<std::string>{"lose {\"level\":1}"});
    EXPECT_EQ(CountOf("Audio/Pet_die"), 1);
    EXPECT_EQ(CountOf("Audio/Lose"), 1);
    EXPECT_FALSE(popups().IsShowing(PopupType::Lose));
    StepSeconds(1.2);
    EXPECT_FALSE(popups().IsShowing(PopupType::Lose)) << "shake 0.5 s, shrink 0.5 s, hold 0.3 s";
    EXPECT_LT(user()->transform().LocalScale().x, 0.01f);
    StepSeconds(0.2);
    EXPECT_TRUE(popups().IsShowing(PopupType::Lose));
    EXPECT_EQ(CountOf("Audio/GetItem"), 0);
}

TEST_F(BattleViewTest, VictoryShrinksTheEnemyThenDropsTheChestWhereItFellAndTheWinPopupFollowsItsTap) {
    Enter(3);
    JournalAnalytics();
    const engine::Vec3 body =
        engine::Camera::Main()->WorldToScreenPoint(BattleController::map()->enemyBodyPos->transform().Position());
    ReadyWithPowers(3, 0, 100000, 1);
    ASSERT_TRUE(StepUntil([&] { return !stageOvers_.empty(); }, 20.0));
    ASSERT_TRUE(stageOvers_.front().first);
    EXPECT_EQ(analytics_, std::vector<std::string>{"win {\"level\":3}"});
    EXPECT_EQ(CountOf("Audio/Pet_die"), 1);
    EXPECT_EQ(CountOf("Audio/Lose"), 0);
    StepSeconds(0.9);
    EXPECT_FALSE(popups().IsShowing(PopupType::Chest)) << "shake 0.5 s, then shrink 0.5 s";
    StepSeconds(0.2);
    ASSERT_TRUE(popups().IsShowing(PopupType::Chest));
    EXPECT_LT(enemy()->transform().LocalScale().x, 0.01f);
    EXPECT_EQ(CountOf("Audio/GetItem"), 1);

    // The chest grows in over the fallen enemy's body, on screen, as it was when the enemy fell: the map
    // had just begun its strike shake then (at most 0.3 world units, 19.2 px).
    auto* chest = engine().Find("Chest")->GetComponent<ChestView>();
    ASSERT_NE(chest, nullptr);
    Step();
    const engine::Vec3 at = chest->content->transform().Position();
    EXPECT_NEAR(at.x, body.x, 20.f);
    EXPECT_NEAR(at.y, body.y, 20.f);

    StepSeconds(0.6);
    ASSERT_TRUE(Tap("btnConfirm"));
    ASSERT_TRUE(StepUntil([&] { return !popups().IsShowing(PopupType::Chest); }, 3.0));
    EXPECT_FALSE(popups().IsShowing(PopupType::Win));
    StepSeconds(0.2);
    EXPECT_FALSE(popups().IsShowing(PopupType::Win)) << "0.25 s after the chest's tap";
    StepSeconds(0.1);
    ASSERT_TRUE(popups().IsShowing(PopupType::Win));
    auto* win = engine().Find("PopupWin")->GetComponent<PopupWinView>();
    ASSERT_NE(win, nullptr);
    StepSeconds(0.1);
    EXPECT_FALSE(win->Models().empty()) << "the win popup was given the stage's row";
}

// A listener of the end of the stage may take the HUD down: one heard before the HUD removes the HUD's
// listener, so the end is not played at all; one heard after it stops the end half-way, and no popup
// opens over a battle that is gone.
TEST_F(BattleViewTest, AHudDestroyedByAnotherListenerOfTheEndPlaysOrOpensNothing) {
    for (bool beforeTheHud : {true, false}) {
        SCOPED_TRACE(beforeTheHud ? "before the HUD" : "after the HUD");
        engine::Ref<BattleView> view;
        auto destroyHud = [this, &view](bool, const StageConfigItem&) {
            if (view) engine().DestroyImmediate(&view->gameObject());
        };
        engine::UiEvent<bool, const StageConfigItem&>::Token token = 0;
        if (beforeTheHud) token = BattleController::onStageOver.AddListener(destroyHud);
        Enter(1);
        view = engine::Ref<BattleView>(hud());
        if (!beforeTheHud) token = BattleController::onStageOver.AddListener(destroyHud);
        ReadyWithPowers(0, 3, 1, 100000);
        ASSERT_TRUE(StepUntil([&] { return !stageOvers_.empty(); }, 20.0));
        EXPECT_FALSE(view);
        EXPECT_EQ(CountOf("Audio/Pet_die"), beforeTheHud ? 0 : 1);
        StepSeconds(2.0);
        EXPECT_FALSE(popups().IsShowing(PopupType::Lose));
        BattleController::onStageOver.RemoveListener(token);
        stageOvers_.clear();
        controller().EndBattleAndBackTrainingScene();
        StepSeconds(2.0);
    }
}

}  // namespace
}  // namespace Zorvale::testing
