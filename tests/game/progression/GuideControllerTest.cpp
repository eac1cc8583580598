// The first-session guide in the running game: the steps a new player is led through and what ends each,
// where the hand points in each scene, the step kept over a restart, old and damaged records, taps
// through the hand, and the hand's objects going with their scene.
#include "game/progression/GuideController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/ObjectLocator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/battle/Pet.h"
#include "game/battle/PetBattleModel.h"
#include "game/battle/BattleStatView.h"
#include "engine/ui/RectTransform.h"
#include "game/data/ZVConfig.h"
#include "game/progression/GuideView.h"
#include "game/progression/popups/StageMapView.h"
#include "game/shell/PopupManager.h"
#include "game/training/PetController.h"
#include "game/training/Food.h"
#include "game/training/TrainingController.h"
#include "tests/game/GameFixture.h"

namespace Zorvale::testing {
namespace {

using KLOFramework::Singleton;
using engine::Vec2;

constexpr float kNear = 1.5f;  // screen pixels

class GuideTest : public GameFixture {
protected:
    GuideController* guide() const { return Singleton<GuideController>::instance(); }
    GuideView* view() const { return guide() ? guide()->view() : nullptr; }
    GuideStep At() const { return models().userModel->Guide(); }
    bool Shown() const { return view() && view()->IsShown(); }
    std::string StoredUser() { return store().GetString("KLO_MVC_USERMODEL", ""); }
    static std::string StoredStep(GuideStep step) {
        std::string text = "\"_guideStep\":";
        return text.append(std::to_string(static_cast<int>(step)));
    }
    std::vector<engine::GameObject*> GuideObjects() { return engine().FindAll(GuideView::kObjectName, true); }

    Vec2 PointOf(const std::string& name) {
        auto point = engine::ObjectLocator::ScreenPointOf(engine(), name);
        EXPECT_TRUE(point.has_value()) << name;
        return point.value_or(Vec2{});
    }
    Vec2 WorldPointOf(const engine::Transform& t) {
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(t.Position());
        return {s.x, s.y};
    }
    bool Pressable(const std::string& name) { return engine::ObjectLocator::IsPressable(engine(), name); }
    void TapAt(Vec2 point) {
        std::ostringstream out;
        engine::ScriptRunner runner(host(), out);
        runner.Tap(point);
    }
    TrainingController* board() const { return Singleton<TrainingController>::instance(); }

    // The hand taps the named object (no drag) with that hint, after a frame for the guide to follow: at
    // its centre, or high on its face for a button at the bottom edge.
    void ExpectTap(const std::string& name, const char* hint) {
        Step();
        ASSERT_TRUE(Shown());
        const auto pointing = guide()->Resolve();
        ASSERT_TRUE(pointing.has_value());
        const Vec2 centre = PointOf(name);
        const engine::Rect face = engine().Find(name)->GetComponent<engine::RectTransform>()->GetWorldRect();
        EXPECT_NEAR(pointing->at.x, centre.x, kNear);
        if (centre.y >= GuideView::kUprightFrom) {
            EXPECT_NEAR(pointing->at.y, centre.y, kNear);
        }
        EXPECT_TRUE(face.Contains(pointing->at));
        EXPECT_FALSE(pointing->dragTo.has_value());
        EXPECT_EQ(pointing->hint, hint);
        EXPECT_EQ(view()->txtGuideHint->GetText(), hint);
        EXPECT_NEAR(view()->FingertipPosition().x, pointing->at.x, kNear);
        EXPECT_NEAR(view()->FingertipPosition().y, pointing->at.y, kNear);
        ExpectHintOnScreen();
    }
    // The bubble lies whole on the 720 x 1280 screen.
    void ExpectHintOnScreen() {
        const engine::Rect r = view()->guideHint->GetWorldRect();
        EXPECT_GE(r.x, 0.f);
        EXPECT_GE(r.y, 0.f);
        EXPECT_LE(r.x + r.width, 720.f);
        EXPECT_LE(r.y + r.height, 1280.f);
    }
    void ExpectDrag(Vec2 from, Vec2 to, const char* hint) {
        Step();
        ASSERT_TRUE(Shown());
        const auto pointing = guide()->Resolve();
        ASSERT_TRUE(pointing.has_value() && pointing->dragTo.has_value());
        EXPECT_NEAR(pointing->at.x, from.x, kNear);
        EXPECT_NEAR(pointing->at.y, from.y, kNear);
        EXPECT_NEAR(pointing->dragTo->x, to.x, kNear);
        EXPECT_NEAR(pointing->dragTo->y, to.y, kNear);
        EXPECT_EQ(pointing->hint, hint);
    }

    // A new player's first start up to the chosen pet, by taps.
    void ChoosePet() {
        BootToTraining();
        ASSERT_TRUE(StepUntil([this] { return Pressable("card@Pet1"); }, 2.0));
        EXPECT_EQ(At(), GuideStep::NotStarted);
        ASSERT_TRUE(Tap("card@Pet1"));
        StepSeconds(0.4);
        // The pet choice is not a guide step: nothing shows over it.
        EXPECT_FALSE(Shown());
        ASSERT_TRUE(Tap("btnConfirm"));
        ASSERT_TRUE(StepUntil([this] { return Shown(); }, 2.0));
    }
    void Buy() {
        ASSERT_TRUE(Tap("btnCreateFood"));
        StepSeconds(0.5);
    }
    // Two level-1 items bought and merged into food@0.
    void BuyTwoAndMerge() {
        Buy();
        Buy();
        ASSERT_TRUE(Drag("food@1", "food@0", 0.3));
        StepSeconds(0.8);
    }
    void Feed() {
        ASSERT_TRUE(Drag("food@0", "hpSlot", 0.3));
        StepSeconds(2.0);
    }
    void OpenMapAndPickStage1() {
        ASSERT_TRUE(Tap("btnBattle"));
        ASSERT_TRUE(StepUntil([this] { return Pressable(StageMapView::NodeName(1)); }, 2.0));
        StepSeconds(0.8);  // the map has slid in and centred its current stage
        ASSERT_TRUE(Tap(StageMapView::NodeName(1)));
        ASSERT_TRUE(StepUntil([this] { return InBattle(); }, 6.0));
    }
    // The battle HUD is up, the loading popup gone, and the free roll takes a press.
    bool InBattle() {
        const PopupManager* popups = Singleton<PopupManager>::instance();
        return Pressable("btnRollDice") && popups && !popups->IsAnyPopup();
    }
    // Taps what the hand shows, as soon as it shows it, until the stage is over (its first popup opens).
    bool FollowTheGuideToTheEndOfTheFight(double seconds = 120.0) {
        return StepUntil(
            [this] {
                if (Singleton<PopupManager>::instance()->IsAnyPopup()) return true;
                if (Shown() && view()->IsHandShown()) {
                    const FightTip tip = guide()->lesson().Current();
                    if (FightLesson::IsHandTip(tip)) Tap(FightLesson::IsReadyTip(tip) ? "btnReady" : "btnRollDice");
                }
                return false;
            },
            seconds);
    }
    // Back from the battle scene to training, as the lose popup's Home does.
    void BackToTraining() {
        Singleton<BattleController>::instance()->EndBattleAndBackTrainingScene();
        ASSERT_TRUE(StepUntil(
            [this] {
                return engine().scenes().ActiveScene() == ZVConfig::CONST::SCENE_TRAINING_NAME &&
                       !engine().Find("PopupLoading") && board();
            },
            5.0));
        Step(2);
    }
};

TEST_F(GuideTest, AFreshSaveIsLedThroughEveryStepAndEachEndsWhenItIsDone) {
    ChoosePet();
    ASSERT_EQ(At(), GuideStep::BuyFood);
    EXPECT_NE(StoredUser().find(StoredStep(GuideStep::BuyFood)), std::string::npos);
    ExpectTap("btnCreateFood", GuideController::kHintBuyFood);

    // One item cannot merge: the hand asks for a second.
    Buy();
    EXPECT_EQ(At(), GuideStep::Merge);
    ExpectTap("btnCreateFood", GuideController::kHintBuyAnother);
    Buy();
    ExpectDrag(WorldPointOf(engine().Find("food@1")->transform()), WorldPointOf(engine().Find("food@0")->transform()),
               GuideController::kHintMerge);

    ASSERT_TRUE(Drag("food@1", "food@0", 0.3));
    StepSeconds(0.8);
    EXPECT_EQ(At(), GuideStep::Feed);
    ExpectDrag(WorldPointOf(engine().Find("food@0")->transform()), WorldPointOf(engine().Find("hpSlot")->transform()),
               GuideController::kHintFeed);

    // Lifting the item hides the hand until it is put down or eaten.
    Feed();
    EXPECT_EQ(At(), GuideStep::OpenMap);
    ExpectTap("btnBattle", GuideController::kHintOpenMap);

    ASSERT_TRUE(Tap("btnBattle"));
    ASSERT_TRUE(StepUntil([this] { return Pressable(StageMapView::NodeName(1)); }, 2.0));
    StepSeconds(0.8);  // the map has slid in and centred its current stage
    EXPECT_EQ(At(), GuideStep::PickStage);
    ExpectTap(StageMapView::NodeName(1), GuideController::kHintPickStage);
    // The hand draws above the map popup it points into.
    auto* popupCanvas = engine().Find(StageMapView::NodeName(1))->GetComponentInParent<engine::Canvas>();
    EXPECT_GT(view()->gameObject().GetComponent<engine::Canvas>()->SortingOrder(), popupCanvas->SortingOrder());

    ASSERT_TRUE(Tap(StageMapView::NodeName(1)));
    ASSERT_TRUE(StepUntil([this] { return InBattle(); }, 6.0));
    EXPECT_EQ(At(), GuideStep::Roll);
    ExpectTap("btnRollDice", FightLesson::TextOf(FightTip::FirstRoll));

    ASSERT_TRUE(Tap("btnRollDice"));
    Step(2);
    // While the die is out no button takes a press, and the hand waits.
    EXPECT_FALSE(Pressable("btnReady"));
    EXPECT_FALSE(Shown() && view()->IsHandShown());
    // The first fight is one step: it lasts until the stage ends.
    EXPECT_EQ(At(), GuideStep::Roll);
    ASSERT_TRUE(FollowTheGuideToTheEndOfTheFight());
    Step(2);
    EXPECT_EQ(At(), GuideStep::Done);
    EXPECT_NE(StoredUser().find(StoredStep(GuideStep::Done)), std::string::npos);
    EXPECT_EQ(view(), nullptr);
    EXPECT_TRUE(GuideObjects().empty());
}

TEST_F(GuideTest, StepsEndOnlyInOrderAndAPopupOrALiftedItemHidesTheHand) {
    ChoosePet();
    // Opening the map before buying anything does not skip ahead; the map hides the hand meanwhile.
    ASSERT_TRUE(Tap("btnBattle"));
    ASSERT_TRUE(StepUntil([] { return Singleton<PopupManager>::instance()->IsShowing(PopupType::Map); }, 1.0));
    StepSeconds(0.8);
    EXPECT_EQ(At(), GuideStep::BuyFood);
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(Tap("btnClose"));
    ASSERT_TRUE(StepUntil([] { return !Singleton<PopupManager>::instance()->IsAnyPopup(); }, 2.0));
    Step();
    EXPECT_TRUE(Shown());

    Buy();
    Buy();
    ASSERT_EQ(At(), GuideStep::Merge);
    // Holding an item: the hand steps aside and comes back when it is put down.
    const engine::Vec3 item = engine().Find("food@0")->transform().Position();
    board()->TrainingController_onTouch(TouchEventArgs{nullptr, TouchEventType::Begin, item});
    Step(2);
    EXPECT_FALSE(Shown());
    board()->TrainingController_onTouch(TouchEventArgs{nullptr, TouchEventType::End, item});
    StepSeconds(0.3);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(At(), GuideStep::Merge);
}

TEST_F(GuideTest, TheHandFollowsATargetThatMoves) {
    ChoosePet();
    Buy();
    Buy();
    Step();
    engine::Transform& target = engine().Find("food@0")->transform();
    target.SetPosition(target.Position() + engine::Vec3{1.f, 0.5f, 0.f});
    ExpectDrag(WorldPointOf(engine().Find("food@1")->transform()), WorldPointOf(target), GuideController::kHintMerge);
    // The hand itself is on the way between them, never past the target.
    const Vec2 tip = view()->FingertipPosition();
    const Vec2 to = WorldPointOf(target);
    EXPECT_LE(Vec2::Distance(tip, to), Vec2::Distance(WorldPointOf(engine().Find("food@1")->transform()), to) + kNear);
}

TEST_F(GuideTest, TheHandRisesFromTheBottomEdgeToAButtonThereAndIsTurnedOnlyForATargetLowerStill) {
    ChoosePet();
    Step();
    // Buy food sits at the bottom edge: the hand aims high on its face and rises from below it, so it
    // hangs over neither the board nor anything else above the button.
    EXPECT_FALSE(view()->IsFlipped());
    const engine::Rect button = engine().Find("btnCreateFood")->GetComponent<engine::RectTransform>()->GetWorldRect();
    const Vec2 tip = view()->FingertipPosition();
    EXPECT_TRUE(button.Contains(tip));
    EXPECT_GT(tip.y, button.Center().y);
    EXPECT_LE(view()->guideHand->GetWorldRect().yMax(), button.yMax() + kNear);

    // A target lower than any button: the turned hand, all of it on the screen.
    GuideView::Placement placement;
    view()->Show(Vec2{360.f, 40.f}, std::nullopt, "low", placement);
    EXPECT_TRUE(view()->IsFlipped());
    EXPECT_EQ(view()->imgHand->gameObject().GetComponent<engine::Image>()->SpritePath(), "Sprites/UI/guideHandDown");
    EXPECT_GE(view()->guideHand->GetWorldRect().y, 0.f);
    // The guide's own target again: the upright hand comes back, and its picture dips away from the
    // target (down) and back while the fingertip stays.
    Step();
    EXPECT_FALSE(view()->IsFlipped());
    EXPECT_EQ(view()->imgHand->gameObject().GetComponent<engine::Image>()->SpritePath(), "Sprites/UI/guideHand");
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 60; ++i) {
        Step();
        const float y = view()->imgHand->AnchoredPosition().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        EXPECT_NEAR(view()->FingertipPosition().y, tip.y, kNear);
    }
    EXPECT_NEAR(lowest, -GuideView::kBobPixels, 1.f);
    EXPECT_NEAR(highest, 0.f, 1.f);
}

TEST_F(GuideTest, ATapThroughTheHandOrItsHintReachesWhatLiesUnderIt) {
    ChoosePet();
    Step();
    // Whatever the raycast finds at the fingertip and on the bubble belongs to the scene, not the guide.
    const engine::GameObject* guideRoot = &view()->gameObject();
    auto ownedByGuide = [guideRoot](const engine::GameObject* hit) {
        for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent())
            if (&t->gameObject() == guideRoot) return true;
        return false;
    };
    const Vec2 tip = view()->FingertipPosition();
    const Vec2 bubble = view()->guideHint->ScreenPosition();
    EXPECT_FALSE(ownedByGuide(host().ui().RaycastTopmost(tip)));
    EXPECT_FALSE(ownedByGuide(host().ui().RaycastTopmost(bubble)));

    const int credits = models().currencyModel->FoodCreate();
    TapAt(tip);
    StepSeconds(0.3);
    EXPECT_EQ(models().currencyModel->FoodCreate(), credits - 1);
    EXPECT_EQ(board()->foods().size(), 1u);
}

TEST_F(GuideTest, ARestartResumesAtTheStepReached) {
    ChoosePet();
    Buy();
    ASSERT_EQ(At(), GuideStep::Merge);
    GameScenes::Restart(engine());
    ASSERT_TRUE(StepUntil([this] { return board() && !engine().Find("PopupLoading") && Shown(); }, 5.0));
    EXPECT_EQ(At(), GuideStep::Merge);
    ExpectTap("btnCreateFood", GuideController::kHintBuyAnother);

    // Left in the stage map: the next start has no map open, so the hand goes back to the Battle button.
    Buy();
    ASSERT_TRUE(Drag("food@1", "food@0", 0.3));
    StepSeconds(0.8);
    Feed();
    ASSERT_TRUE(Tap("btnBattle"));
    ASSERT_TRUE(StepUntil([this] { return At() == GuideStep::PickStage; }, 2.0));
    GameScenes::Restart(engine());
    ASSERT_TRUE(StepUntil([this] { return board() && !engine().Find("PopupLoading") && Shown(); }, 5.0));
    EXPECT_EQ(At(), GuideStep::PickStage);
    ExpectTap("btnBattle", GuideController::kHintOpenMap);
}

TEST_F(GuideTest, TheHandsObjectsGoWithTheirSceneAndANewSceneGetsItsOwn) {
    ChoosePet();
    BuyTwoAndMerge();
    Feed();
    ASSERT_EQ(GuideObjects().size(), 1u);
    const engine::Ref<GuideView> training(view());

    OpenMapAndPickStage1();
    Step();
    EXPECT_FALSE(training);
    ASSERT_EQ(GuideObjects().size(), 1u);
    const engine::Ref<GuideView> battle(view());
    ASSERT_TRUE(battle);

    // Leaving the battle before the roll: the battle's hand goes, training shows the Battle button again.
    BackToTraining();
    EXPECT_FALSE(battle);
    EXPECT_EQ(At(), GuideStep::Roll);
    ExpectTap("btnBattle", GuideController::kHintOpenMap);
    EXPECT_EQ(GuideObjects().size(), 1u);

    // The whole teardown leaves nothing behind.
    Shutdown();
    EXPECT_TRUE(GuideObjects().empty());
    EXPECT_EQ(guide(), nullptr);
}

TEST_F(GuideTest, AGuideDestroyedDuringTheFeedDispatchLeavesNothingSubscribed) {
    ChoosePet();
    BuyTwoAndMerge();
    ASSERT_EQ(At(), GuideStep::Feed);
    const size_t before = PetController::onPetEat.ListenerCount();
    // A listener after the guide's takes the guide down mid-dispatch; the guide has already advanced.
    engine::Ref<GuideController> ref(guide());
    PetController::onPetEat.AddListener([this, ref](Pet&) {
        if (GuideController* g = ref.Get()) engine().DestroyImmediate(&g->gameObject());
    });
    Feed();
    EXPECT_FALSE(ref);
    EXPECT_EQ(At(), GuideStep::OpenMap);
    // Its own listener went with it; only the test's was added.
    EXPECT_EQ(PetController::onPetEat.ListenerCount(), before);
    EXPECT_TRUE(GuideObjects().empty());
}

TEST_F(GuideTest, AfterTheFeedTheNextHintIsTheBattleButtonWithNothingBetween) {
    ChoosePet();
    BuyTwoAndMerge();
    ASSERT_EQ(At(), GuideStep::Feed);
    ASSERT_TRUE(Drag("food@0", "hpSlot", 0.3));
    // The fed item flies to the pet for a second and a half: the hand waits, it never asks to buy food.
    std::vector<std::string> seen;
    for (int i = 0; i < 180; ++i) {
        Step();
        if (Shown() && (seen.empty() || seen.back() != view()->txtGuideHint->GetText()))
            seen.push_back(view()->txtGuideHint->GetText());
    }
    EXPECT_EQ(At(), GuideStep::OpenMap);
    EXPECT_EQ(seen, std::vector<std::string>{GuideController::kHintOpenMap});
}

// Every frame of a guided first session, from the first purchase to the end of the first fight: the
// bubble lies inside the screen (inside the map's frame while it points into the map), and covers neither
// the hand, nor the hand's target, nor what the guide asked it to keep clear; in the battle that is the
// player's panel (its HP, power and damage), the enemy's, both pets and both buttons.
TEST_F(GuideTest, EveryBubbleStaysInsideItsFrameAndOffWhatItTalksAbout) {
    ChoosePet();
    int checked = 0, rules = 0;
    auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        const engine::Rect o = a.Intersection(b);
        return o.width > 0.5f && o.height > 0.5f;
    };
    auto check = [&] {
        if (!Shown()) return;
        // The view shows what the guide resolved in its update; a later component of the same frame
        // may have moved on (a popup opened, a die thrown), and that frame is left to the next one.
        const auto pointing = guide()->Resolve();
        if (!pointing || pointing->hint != view()->txtGuideHint->GetText()) return;
        const engine::Rect bubble = view()->guideHint->GetWorldRect();
        const engine::Rect frame = pointing->placement.within.value_or(engine::Rect{0.f, 0.f, 720.f, 1280.f});
        SCOPED_TRACE(pointing->hint);
        EXPECT_GE(bubble.x, frame.x);
        EXPECT_GE(bubble.y, frame.y);
        EXPECT_LE(bubble.xMax(), frame.xMax());
        EXPECT_LE(bubble.yMax(), frame.yMax());
        for (const engine::Rect& keep : pointing->placement.keepClear) EXPECT_FALSE(overlaps(bubble, keep));
        if (pointing->placement.hand) {
            EXPECT_FALSE(bubble.Contains(pointing->at));
            if (pointing->dragTo) {
                EXPECT_FALSE(bubble.Contains(*pointing->dragTo));
            }
            EXPECT_FALSE(overlaps(bubble, GuideView::HandSweep(pointing->at, pointing->dragTo, view()->IsFlipped())));
        } else {
            ++rules;
        }
        if (BattleController::map()) {
            const Pet* user = Singleton<BattleController>::instance()->GetUserPet();
            ASSERT_TRUE(user && user->View());
            EXPECT_FALSE(overlaps(bubble, user->View()->gameObject().GetComponent<engine::RectTransform>()->GetWorldRect()));
        }
        ++checked;
    };
    auto each = [&](auto&& act) {
        check();
        act();
    };
    // Training: what the hand shows, by its marks.
    ASSERT_TRUE(StepUntil(
        [&] {
            if (InBattle()) return true;
            each([&] {
                if (engine::ObjectLocator::ScreenPointOf(engine(), "guideTap")) {
                    Tap("guideTap");
                } else if (engine::ObjectLocator::ScreenPointOf(engine(), "guideDragFrom")) {
                    Drag("guideDragFrom", "guideDragTo", 0.3);
                }
            });
            return false;
        },
        60.0));
    // The fight.
    ASSERT_TRUE(StepUntil(
        [&] {
            if (Singleton<PopupManager>::instance()->IsAnyPopup()) return true;
            each([&] {
                const FightTip tip = guide()->lesson().Current();
                if (Shown() && view()->IsHandShown() && FightLesson::IsHandTip(tip))
                    Tap(FightLesson::IsReadyTip(tip) ? "btnReady" : "btnRollDice");
            });
            return false;
        },
        300.0));
    EXPECT_GT(checked, 100);
    EXPECT_GT(rules, 0);
}

class GuideRecordTest : public GuideTest {
protected:
    void SeedPlayer(const std::string& userRecord) {
        store().SetString("KLO_MVC_PETLISTMODEL",
                          R"({"_models":[{"_petId":"Pet1","_slotId":0,"_lvHp":1,"_lvAttack":1,"_lvArmor":1,)"
                          R"("_expHp":0.0,"_expAttack":0.0,"_expArmor":0.0}],"_currentSlotId":0})");
        store().SetString("KLO_MVC_FOODLISTMODEL", R"({"_models":[{"_level":1,"_slotId":0},{"_level":1,"_slotId":1}]})");
        store().SetString("KLO_MVC_USERMODEL", userRecord);
    }
    // Boots, then plays a little: a guide that was going to show would have by then.
    void BootAndPlay() {
        BootToTraining(5.0);
        ASSERT_TRUE(StepUntil([this] { return board() && board()->foods().size() == 2; }, 2.0));
        StepSeconds(0.5);
        EXPECT_FALSE(Shown());
        Buy();
        ASSERT_TRUE(Drag("food@1", "food@0", 0.3));
        StepSeconds(0.8);
        EXPECT_FALSE(Shown());
        EXPECT_TRUE(GuideObjects().empty());
    }
};

TEST_F(GuideRecordTest, ARecordFromBeforeTheGuideLoadsUnchangedAndItsPlayerIsNotLed) {
    SeedPlayer(R"({"_startAutoMerge":"0001-01-01T00:00:00","_lastOnline":"2026-12-23T08:00:00+02:00",)"
               R"("_adsAmount":3,"_isGetFreeAutoMerge":true})");
    engine::LogCapture log;
    BootAndPlay();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_EQ(At(), GuideStep::NotStarted);
    EXPECT_EQ(models().userModel->AdsAmount(), 3);
    EXPECT_TRUE(models().userModel->IsGetFreeAutoMerge());
}

TEST_F(GuideRecordTest, AnUnknownStoredStepIsLoggedAndCountsAsDone) {
    for (const int stored : {42, -1, 9}) {
        SCOPED_TRACE(stored);
        std::string record = R"({"_lastOnline":"2026-12-23T08:00:00+02:00","_adsAmount":2,"_guideStep":)";
        SeedPlayer(record.append(std::to_string(stored)).append("}"));
        engine::LogCapture log;
        BootAndPlay();
        std::string expected = "guide step ";
        EXPECT_TRUE(log.ContainsError(expected.append(std::to_string(stored)).append(" is unknown")));
        EXPECT_EQ(At(), GuideStep::Done);
        EXPECT_EQ(models().userModel->AdsAmount(), 2);
        Shutdown();
    }
}

TEST_F(GuideRecordTest, AStoredStepIsShownOnlyWhereItCanBeDone) {
    // A returning player in the middle of the guide (two equal items stored) is shown the merge.
    SeedPlayer(R"({"_guideStep":2})");
    BootToTraining(5.0);
    ASSERT_TRUE(StepUntil([this] { return board() && board()->foods().size() == 2; }, 2.0));
    ASSERT_TRUE(StepUntil([this] { return Shown(); }, 1.0));
    EXPECT_EQ(guide()->Resolve()->hint, GuideController::kHintMerge);
}

}  // namespace
}  // namespace Zorvale::testing

namespace Zorvale::testing {
namespace {

// A new player who does what the hand shows and nothing else, from the pet choice to the end of stage 1,
// on many seeds: the guided first fight is won, with most of the pet's HP, and without an ad.
class GuidedFirstFightTest : public GuideTest, public ::testing::WithParamInterface<uint64_t> {
protected:
    // Taps or drags what the hand shows in training until the battle's roll button takes a press.
    bool FollowTheHandIntoTheBattle() {
        return StepUntil(
            [this] {
                if (InBattle()) return true;
                // The marks are on the guide's own canvas, which takes no taps: shown is what counts.
                auto shown = [this](const char* name) {
                    return engine::ObjectLocator::ScreenPointOf(engine(), name).has_value();
                };
                if (shown("guideTap")) Tap("guideTap");
                else if (shown("guideDragFrom")) Drag("guideDragFrom", "guideDragTo", 0.3);
                return false;
            },
            60.0);
    }
};

TEST_P(GuidedFirstFightTest, ANewPlayerWhoDoesWhatTheHandShowsWinsStageOneWithMostOfItsHp) {
    engine::Random::Global().Seed(GetParam());
    ChoosePet();
    ASSERT_TRUE(FollowTheHandIntoTheBattle());
    BattleController* battle = Singleton<BattleController>::instance();
    const PetBattleModel* me = battle->GetUserPet()->BattleModel();
    const int maxHp = me->MaxHp();
    const int watched = models().userModel->AdsAmount();

    const double began = engine().time().time;
    ASSERT_TRUE(FollowTheGuideToTheEndOfTheFight(600.0));
    const PetBattleModel* enemy = battle->GetEnemyPet() ? battle->GetEnemyPet()->BattleModel() : nullptr;
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->Hp(), 0) << "the first fight was lost";
    EXPECT_GE(me->Hp() * 2, maxHp) << "won with " << me->Hp() << " of " << maxHp << " HP";
    EXPECT_EQ(models().userModel->AdsAmount(), watched);
    EXPECT_TRUE(Singleton<PopupManager>::instance()->IsShowing(PopupType::Chest));
    std::cout << "seed " << GetParam() << ": enemy " << enemy->Hp() << ", player " << me->Hp() << "/" << maxHp << ", "
              << engine().time().time - began << " s\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, GuidedFirstFightTest, ::testing::Range<uint64_t>(1, 21));

}  // namespace
}  // namespace Zorvale::testing
