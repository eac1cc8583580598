// The win popup in the running game: its opening (stars, then the rewards one by one, then the double
// claim and later the plain one), the rewards of a first and of a later win, the claim's rounding and
// its shake of every line, the double claim through a rewarded ad, payment exactly once, nothing paid
// or written by a popup that goes before its claim has finished, and the ways home and on.
#include "game/progression/popups/PopupWinView.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/battle/BattleController.h"
#include "game/models/CurrencyModel.h"
#include "game/models/FactoryModel.h"
#include "game/models/RewardModel.h"
#include "game/models/StageListModel.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/progression/popups/RewardItemView.h"
#include "game/scenes/GameScriptSteps.h"
#include "game/shell/AdsManager.h"
#include "tests/game/progression/popups/ResultPopupsFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a claim changed, read from the models.
struct Paid {
    int credits, pieces, lvAttack;
    double expAttack, expArmor;
};

class PopupWinViewTest : public ResultPopupsFixture {
protected:
    void TearDown() override {
        AdsManager::onShowRewardVideo.RemoveAllListeners();
        ResultPopupsFixture::TearDown();
    }

    PetModel& pet() { return *models().petListModel->CurrentPet(); }
    StageModel& stage(int id) { return *models().stageListModel->GetStage(id); }
    Paid Now() {
        return {models().currencyModel->FoodCreate(), models().factoryModel->Pieces(), pet().LvAttack(),
                pet().ExpAttack(), pet().ExpArmor()};
    }
    // Every model's record as the store holds it.
    std::map<std::string, std::string> Stored() {
        std::map<std::string, std::string> stored;
        for (const auto& [key, json] : GameScriptSteps::Records()) stored[key] = store().GetString(key);
        return stored;
    }
    static bool Shows(const engine::Ref<engine::Button>& b) { return b && b->gameObject().ActiveInHierarchy(); }
    static bool ClaimsOpen(const PopupWinView& win) {
        return win.cvgButton->BlocksRaycasts() && win.cvgButton->Alpha() == 1.f && Shows(win.btnClaim) &&
               Shows(win.btnClaimX2);
    }
    // Steps through the stars and the reveal until both claim buttons take taps.
    void Reveal(PopupWinView& win) {
        ASSERT_TRUE(StepUntil([&] { return ClaimsOpen(win); }, 8.0));
        TakeSounds();
    }
    // Steps until the claim has paid (or for at most its longest length).
    void Settle(PopupWinView& win) { StepUntil([&] { return win.IsPaid(); }, 4.0); }
    // The desktop video: its countdown runs out and the player closes it.
    void WatchTheAd() {
        ASSERT_TRUE(popups()->IsShowing(PopupType::Ads));
        StepSeconds(3.1);
        ASSERT_TRUE(Tap("btnClose"));
    }
    // A stage row of the shipped table with its attack experience replaced.
    StageConfigItem WithAttack(int mapId, double expAttack) {
        StageConfigItem row = Stage(mapId);
        row.expAttack = expAttack;
        return row;
    }
};

TEST_F(PopupWinViewTest, EveryRewardLineStandsInsideTheListBoxClearOfItsOutline) {
    // The list box is drawn by Sprites/UI/panel (256 x 256): its box runs from x 6 to 250 and y 4 to 240
    // with a 5 px outline, so the inside is x 8.5 to 247.5 and y 6.5 to 237.5 of the art, from its top.
    constexpr float kMargin = 8.f;
    auto inside = [](const engine::Rect& box) {
        const float sx = box.width / 256.f, sy = box.height / 256.f;
        return engine::Rect{box.x + 8.5f * sx + kMargin, box.y + (256.f - 237.5f) * sy + kMargin,
                            (247.5f - 8.5f) * sx - 2.f * kMargin, (237.5f - 6.5f) * sy - 2.f * kMargin};
    };
    for (bool firstWin : {true, false}) {
        SCOPED_TRACE(firstWin ? "first win: four lines" : "later win: three lines");
        stage(1).SetIsWin(!firstWin);
        PopupWinView* win = OpenWin(Stage(1));
        ASSERT_NE(win, nullptr);
        Reveal(*win);
        const engine::Rect room = inside(win->cvgReward->GetComponent<engine::RectTransform>()->GetWorldRect());
        int lines = 0;
        for (engine::CanvasGroup* group : {win->cvgAttack.Get(), win->cvgArmor.Get(), win->cvgFood.Get(),
                                           win->cvgPieces.Get()}) {
            ASSERT_NE(group, nullptr);
            if (!group->gameObject().ActiveInHierarchy() || group->Alpha() == 0.f) continue;
            ++lines;
            // The line and everything on it: icon, name, amount.
            std::vector<engine::Transform*> open{&group->gameObject().transform()};
            while (!open.empty()) {
                engine::Transform* t = open.back();
                open.pop_back();
                for (engine::Transform* child : t->Children()) open.push_back(child);
                const auto* rect = t->gameObject().GetComponent<engine::RectTransform>();
                if (!rect) continue;
                const engine::Rect r = rect->GetWorldRect();
                EXPECT_EQ(r.Intersection(room), r) << t->gameObject().Name() << " of " << group->gameObject().Name();
            }
        }
        EXPECT_EQ(lines, firstWin ? 4 : 3);
        popups()->CloseAllPopup();
        StepSeconds(0.4);
    }
}

TEST_F(PopupWinViewTest, OpensWithItsSoundsThenTheStarsThenTheRewardsThenTheDoubleClaimAndLaterThePlainOne) {
    PopupWinView* win = OpenWin(Stage(1));
    ASSERT_NE(win, nullptr);
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Win", "effect Audio/PopupOpen"));
    ASSERT_EQ(win->goStars.size(), 3u);
    EXPECT_FALSE(win->goButtonStage->ActiveSelf());
    auto starScale = [&](size_t i) { return win->goStars[i]->transform().LocalScale().x; };

    // Half a second of nothing, then the stars one after another in 0.5, 0.35 and 0.2 s.
    StepSeconds(0.45);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(starScale(i), 0.f) << i;
    StepSeconds(0.3);
    EXPECT_GT(starScale(0), 0.f);
    EXPECT_EQ(starScale(1), 0.f);
    StepSeconds(0.3);  // 1.05 s: the first is done, the second growing
    EXPECT_FLOAT_EQ(starScale(0), 1.f);
    EXPECT_GT(starScale(1), 0.f);
    EXPECT_EQ(starScale(2), 0.f);
    EXPECT_EQ(win->cvgReward->Alpha(), 0.f);
    StepSeconds(0.6);  // 1.65 s: all three are in, and the first reward line has come
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(starScale(i), 1.f) << i;
    EXPECT_GT(win->cvgAttack->Alpha(), 0.f);
    EXPECT_EQ(win->cvgArmor->Alpha(), 0.f);
    // Nothing can be claimed yet.
    EXPECT_FALSE(win->cvgButton->BlocksRaycasts());
    Tap("btnClaim");
    Tap("btnClaimX2");
    EXPECT_THAT(TakeSounds(), IsEmpty());

    // The lines come in order, each growing from larger than it will stand.
    StepSeconds(0.4);
    EXPECT_GT(win->cvgArmor->Alpha(), 0.f);
    EXPECT_EQ(win->cvgFood->Alpha(), 0.f);
    StepSeconds(0.4);
    EXPECT_GT(win->cvgFood->Alpha(), 0.f);
    EXPECT_EQ(win->cvgPieces->Alpha(), 0.f);
    EXPECT_GT(win->piecesView->transform().LocalScale().x, 1.5f);
    StepSeconds(0.65);
    EXPECT_GT(win->cvgPieces->Alpha(), 0.f);
    // Then the double claim alone; the plain claim 1.5 s after it.
    ASSERT_TRUE(StepUntil([&] { return win->cvgButton->BlocksRaycasts(); }, 1.0));
    EXPECT_TRUE(Shows(win->btnClaimX2));
    EXPECT_FALSE(Shows(win->btnClaim));
    StepSeconds(1.4);
    for (const auto* view : {&win->expAttackView, &win->expArmorView, &win->foodView, &win->piecesView})
        EXPECT_FLOAT_EQ((*view)->transform().LocalScale().x, 1.f);
    EXPECT_FALSE(Shows(win->btnClaim));
    StepSeconds(0.2);
    EXPECT_TRUE(ClaimsOpen(*win));
    EXPECT_FALSE(win->IsPaid());
    EXPECT_FALSE(stage(1).IsWin());
}

TEST_F(PopupWinViewTest, AFirstWinShowsAndPaysFourRewardsWithThePiecesALaterWinThreeWithThePiecesHidden) {
    const StageConfigItem row = Stage(1);
    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "later win" : "first win");
        stage(1).SetIsWin(later);
        pet().SetExpAttack(0);
        pet().SetExpArmor(0);
        PopupWinView* win = OpenWin(row);
        ASSERT_NE(win, nullptr);
        std::vector<RewardType> types;
        for (const auto& model : win->Models()) types.push_back(model->Type());
        if (later)
            EXPECT_THAT(types, ElementsAre(RewardType::ExpAttack, RewardType::ExpArmor, RewardType::FoodCreate));
        else
            EXPECT_THAT(types, ElementsAre(RewardType::ExpAttack, RewardType::ExpArmor, RewardType::FoodCreate,
                                           RewardType::Pieces));
        EXPECT_EQ(win->piecesView->gameObject().ActiveSelf(), !later);
        Reveal(*win);
        EXPECT_EQ(win->expAttackView->txtAmount->GetText(), "12");
        EXPECT_EQ(win->expArmorView->txtAmount->GetText(), "8");
        EXPECT_EQ(win->foodView->txtAmount->GetText(), "20");
        if (!later) {
            EXPECT_EQ(win->piecesView->txtAmount->GetText(), "13");
        }
        const Paid before = Now();

        ASSERT_TRUE(Tap("btnClaim"));
        Settle(*win);
        ASSERT_TRUE(win->IsPaid());
        const Paid after = Now();
        EXPECT_EQ(after.credits - before.credits, row.foodCreate);
        EXPECT_EQ(after.pieces - before.pieces, later ? 0 : row.factoryPieces);
        EXPECT_DOUBLE_EQ(after.expAttack, row.expAttack);
        EXPECT_DOUBLE_EQ(after.expArmor, row.expArmor);
        EXPECT_TRUE(stage(1).IsWin());
        // Paid, the way on shows in the claim buttons' place.
        EXPECT_TRUE(win->goButtonStage->ActiveInHierarchy());
        EXPECT_EQ(win->cvgButton->Alpha(), 0.f);
        win->Close();
        StepSeconds(0.4);
        ASSERT_FALSE(popups()->IsShowing(PopupType::Win));
    }
}

TEST_F(PopupWinViewTest, TheClaimRoundsToWholeNumbersWithHalvesToEvenAndTheDoubleClaimDoublesFirst) {
    struct Case {
        double expAttack;
        bool x2;
        double claimed;
        int lvAttack;
        double expLeft;  // a level asks 16 experience
    };
    for (Case c : {Case{12.5, true, 25, 2, 9}, Case{12.5, false, 12, 1, 12}, Case{13.5, false, 14, 1, 14},
                   Case{0.75, true, 2, 1, 2}, Case{7.25, true, 14, 1, 14}}) {
        SCOPED_TRACE(::testing::Message() << c.expAttack << (c.x2 ? " doubled" : " plain"));
        pet().SetLvAttack(1);
        pet().SetExpAttack(0);
        stage(1).SetIsWin(true);
        const int credits = models().currencyModel->FoodCreate();
        PopupWinView* win = OpenWin(WithAttack(1, c.expAttack));
        ASSERT_NE(win, nullptr);
        Reveal(*win);
        if (c.x2) {
            ASSERT_TRUE(Tap("btnClaimX2"));
            WatchTheAd();
        } else {
            ASSERT_TRUE(Tap("btnClaim"));
        }
        Settle(*win);
        ASSERT_TRUE(win->IsPaid());
        EXPECT_DOUBLE_EQ(win->Models()[0]->Amount(), c.claimed);
        EXPECT_EQ(win->expAttackView->txtAmount->GetText(), KLOFramework::StringHelper::ToDamage(c.claimed));
        EXPECT_EQ(pet().LvAttack(), c.lvAttack);
        EXPECT_DOUBLE_EQ(pet().ExpAttack(), c.expLeft);
        EXPECT_EQ(models().currencyModel->FoodCreate() - credits, Stage(1).foodCreate * (c.x2 ? 2 : 1));
        win->Close();
        StepSeconds(0.4);
        ASSERT_FALSE(popups()->IsShowing(PopupType::Win));
    }
}

TEST_F(PopupWinViewTest, EveryLineShakesAndClicksInTurnOnAClaimAlsoWhenItsAmountStaysTheSame) {
    PopupWinView* win = OpenWin(Stage(1));
    ASSERT_NE(win, nullptr);
    Reveal(*win);
    const std::vector<const engine::Ref<RewardItemView>*> lines{&win->expAttackView, &win->expArmorView,
                                                                &win->foodView, &win->piecesView};
    ASSERT_TRUE(Tap("btnClaim"));
    const double claimed = engine().time().time;
    // When each line first leaves its size, in seconds after the tap.
    std::vector<double> shakes(lines.size(), -1);
    std::vector<std::string> texts(lines.size());
    while (!win->IsPaid() && engine().time().time - claimed < 4.0) {
        Step();
        for (size_t i = 0; i < lines.size(); ++i)
            if (shakes[i] < 0 && std::abs((*lines[i])->transform().LocalScale().x - 1.f) > 1e-3f)
                shakes[i] = engine().time().time - claimed;
    }
    ASSERT_TRUE(win->IsPaid());
    // A plain claim leaves 12, 8, 20 and 13 as they were, and every line still shakes, 0.4 s apart.
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(shakes[i], PopupWinView::kClaimStartSeconds + PopupWinView::kClaimStepSeconds * i, 0.1);
        EXPECT_FLOAT_EQ((*lines[i])->transform().LocalScale().x, 1.f);
    }
    EXPECT_EQ(win->foodView->txtAmount->GetText(), "20");
    // The tap's click, then one per line.
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click", "effect Audio/Click", "effect Audio/Click",
                                          "effect Audio/Click", "effect Audio/Click"));
}

TEST_F(PopupWinViewTest, TheDoubleClaimIsInteractableExactlyWhileARewardedVideoIsReady) {
    PopupWinView* win = OpenWin(Stage(1));
    ASSERT_NE(win, nullptr);
    Step();
    EXPECT_TRUE(win->btnClaimX2->Interactable());
    // Re-read every frame, whether the claim buttons are out yet or not.
    for (const char* mode : {"none", "ready", "none", "fail", "ready"}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(RunScript(std::string("ads ") + mode).exitCode, 0);
        Step();
        EXPECT_EQ(win->btnClaimX2->Interactable(), game()->adsManager()->IsAdsReady(AdsManager::AdsType::Reward));
        EXPECT_EQ(win->btnClaimX2->Interactable(), std::string(mode) != "none");
    }
    Reveal(*win);
    ASSERT_EQ(RunScript("ads none").exitCode, 0);
    Step();
    EXPECT_FALSE(win->btnClaimX2->Interactable());
    // A tap on it then does nothing at all.
    ASSERT_TRUE(Tap("btnClaimX2"));
    StepSeconds(0.5);
    EXPECT_THAT(TakeSounds(), IsEmpty());
    EXPECT_FALSE(popups()->IsShowing(PopupType::Ads));
    EXPECT_TRUE(ClaimsOpen(*win));
}

TEST_F(PopupWinViewTest, ADoubleClaimWhoseAdDoesNotCompletePaysNothingAndTheClaimsStayAvailable) {
    PopupWinView* win = OpenWin(Stage(1));
    ASSERT_NE(win, nullptr);
    Reveal(*win);
    const Paid before = Now();
    const auto stored = Stored();

    // Cancelled by the player, then watched to the end but never confirmed.
    ASSERT_TRUE(Tap("btnClaimX2"));
    ASSERT_TRUE(popups()->IsShowing(PopupType::Ads));
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("btnCancel"));
    StepSeconds(0.5);
    ASSERT_EQ(RunScript("ads fail").exitCode, 0);
    ASSERT_TRUE(Tap("btnClaimX2"));
    WatchTheAd();
    StepSeconds(3.0);
    EXPECT_FALSE(win->IsPaid());
    EXPECT_TRUE(ClaimsOpen(*win));
    EXPECT_DOUBLE_EQ(win->Models()[0]->Amount(), 12);
    EXPECT_EQ(Now().credits, before.credits);
    EXPECT_FALSE(stage(1).IsWin());
    // Neither video was watched to a reward, so not even the quests count them: nothing was written.
    EXPECT_EQ(Stored(), stored);

    // Either claim still works afterwards, and pays once.
    ASSERT_EQ(RunScript("ads ready").exitCode, 0);
    ASSERT_TRUE(Tap("btnClaimX2"));
    WatchTheAd();
    Settle(*win);
    ASSERT_TRUE(win->IsPaid());
    EXPECT_EQ(Now().credits - before.credits, 2 * Stage(1).foodCreate);
}

TEST_F(PopupWinViewTest, RewardsArePaidExactlyOncePerClaimHoweverOftenTheButtonsOrTheAdAnswer) {
    enum class Way { TwoPlainTaps, PlainThenDouble, AdAnswersTwice, AdTappedTwiceThenAnswersTwice, PlainWhileAdOpen };
    for (Way way : {Way::TwoPlainTaps, Way::PlainThenDouble, Way::AdAnswersTwice, Way::AdTappedTwiceThenAnswersTwice,
                    Way::PlainWhileAdOpen}) {
        SCOPED_TRACE(static_cast<int>(way));
        HeldAds& ads = HoldAds();
        stage(1).SetIsWin(false);
        const Paid before = Now();
        PopupWinView* win = OpenWin(Stage(1));
        ASSERT_NE(win, nullptr);
        Reveal(*win);
        int factor = 1;
        switch (way) {
            case Way::TwoPlainTaps:
                ASSERT_TRUE(Tap("btnClaim"));
                Tap("btnClaim");
                break;
            case Way::PlainThenDouble:
                ASSERT_TRUE(Tap("btnClaim"));
                Tap("btnClaimX2");
                EXPECT_TRUE(ads.videos.empty());
                break;
            case Way::AdAnswersTwice:
                ASSERT_TRUE(Tap("btnClaimX2"));
                ASSERT_EQ(ads.videos.size(), 1u);
                ads.videos[0](true);
                ads.videos[0](true);
                factor = 2;
                break;
            case Way::AdTappedTwiceThenAnswersTwice:
                ASSERT_TRUE(Tap("btnClaimX2"));
                Tap("btnClaimX2");
                // The second tap asks for no second video while the first is out.
                ASSERT_EQ(ads.videos.size(), 1u);
                ads.videos[0](true);
                ads.videos[0](false);
                ads.videos[0](true);
                factor = 2;
                break;
            case Way::PlainWhileAdOpen:
                ASSERT_TRUE(Tap("btnClaimX2"));
                ASSERT_TRUE(Tap("btnClaim"));
                ASSERT_EQ(ads.videos.size(), 1u);
                ads.videos[0](true);
                break;
        }
        Settle(*win);
        ASSERT_TRUE(win->IsPaid());
        // Late clicks and answers after the pay change nothing either (the claim button's place on screen
        // now belongs to the next stage, so the click goes to the button itself).
        win->btnClaim->onClick().Invoke();
        win->btnClaimX2->onClick().Invoke();
        if (!ads.videos.empty()) ads.videos[0](true);
        StepSeconds(3.0);
        const Paid after = Now();
        EXPECT_EQ(after.credits - before.credits, factor * Stage(1).foodCreate);
        EXPECT_EQ(after.pieces - before.pieces, factor * Stage(1).factoryPieces);
        win->Close();
        StepSeconds(0.4);
        ASSERT_FALSE(popups()->IsShowing(PopupType::Win));
    }
}

TEST_F(PopupWinViewTest, APopupThatGoesBeforeItsClaimEndsPaysAndWritesNothingAndTheStageStaysNotWon) {
    // Seconds after the claim tap (negative: seconds after opening, during the stars and the reveal), and
    // whether the popup is closed from outside instead of destroyed.
    struct Case {
        double at;
        bool close;
    };
    const double lastLine = PopupWinView::kClaimStartSeconds + 3 * PopupWinView::kClaimStepSeconds;
    for (Case c : {Case{-0.3, false}, Case{-2.0, false}, Case{0.2, false}, Case{lastLine + 0.1, false},
                   Case{lastLine + PopupWinView::kClaimStepSeconds + 0.4, false}, Case{1.0, true}}) {
        SCOPED_TRACE(::testing::Message() << c.at << (c.close ? " closed" : " destroyed"));
        const Paid before = Now();
        const auto stored = Stored();
        PopupWinView* win = OpenWin(Stage(1));
        ASSERT_NE(win, nullptr);
        if (c.at < 0) {
            StepSeconds(-c.at);
        } else {
            Reveal(*win);
            ASSERT_TRUE(Tap("btnClaim"));
            StepSeconds(c.at);
        }
        ASSERT_FALSE(win->IsPaid());
        if (c.close)
            popups()->CloseAllPopup();
        else
            engine().Destroy(&win->gameObject());
        StepSeconds(4.0);
        EXPECT_FALSE(popups()->IsShowing(PopupType::Win));
        EXPECT_EQ(Now().credits, before.credits);
        EXPECT_EQ(Now().pieces, before.pieces);
        EXPECT_DOUBLE_EQ(Now().expAttack, before.expAttack);
        EXPECT_FALSE(stage(1).IsWin());
        EXPECT_EQ(Stored(), stored);
    }
}

TEST_F(PopupWinViewTest, AnAdThatAnswersAfterThePopupHasGonePaysNothing) {
    HeldAds& ads = HoldAds();
    PopupWinView* win = OpenWin(Stage(1));
    ASSERT_NE(win, nullptr);
    Reveal(*win);
    const Paid before = Now();
    ASSERT_TRUE(Tap("btnClaimX2"));
    ASSERT_EQ(ads.videos.size(), 1u);
    engine().Destroy(&win->gameObject());
    Step();
    ads.videos[0](true);
    StepSeconds(3.0);
    EXPECT_EQ(Now().credits, before.credits);
    EXPECT_FALSE(stage(1).IsWin());
}

TEST_F(PopupWinViewTest, APopupClosedBeforeItsFirstFrameStillGoesSilentlyAndPaysNothing) {
    const Paid before = Now();
    ASSERT_NE(popups()->ShowPopup(PopupType::Win,
                                  [this](engine::GameObject& go) { go.GetComponent<PopupWinView>()->Set(Stage(1)); }),
              nullptr);
    popups()->CloseAllPopup();
    StepSeconds(PopupTransition::kSeconds + 0.1);
    EXPECT_FALSE(popups()->IsShowing(PopupType::Win));
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/PopupClose"));
    StepSeconds(5.0);
    EXPECT_EQ(Now().credits, before.credits);
    EXPECT_FALSE(stage(1).IsWin());
}

TEST_F(PopupWinViewTest, TheGameClosedDuringTheClaimLeavesTheStoreAsItWas) {
    PopupWinView* win = OpenWin(Stage(1));
    ASSERT_NE(win, nullptr);
    Reveal(*win);
    const auto stored = Stored();
    ASSERT_TRUE(Tap("btnClaim"));
    StepSeconds(1.5);
    Shutdown();
    for (const auto& [key, json] : stored) EXPECT_EQ(store().GetString(key), json) << key;
}

TEST_F(PopupWinViewTest, TheStageIsWonAndEveryModelWrittenOnlyWhenTheClaimPays) {
    PopupWinView* win = OpenWin(Stage(1));
    ASSERT_NE(win, nullptr);
    Reveal(*win);
    const auto stored = Stored();
    ASSERT_TRUE(Tap("btnClaim"));
    // Every line has its claimed amount and has clicked, and still nothing is paid or written.
    const double claimSeconds = PopupWinView::kClaimStartSeconds + 4 * PopupWinView::kClaimStepSeconds +
                                PopupWinView::kClaimEndSeconds;
    StepSeconds(claimSeconds - 0.1);
    EXPECT_FALSE(win->IsPaid());
    EXPECT_FALSE(stage(1).IsWin());
    EXPECT_EQ(Stored(), stored);
    StepSeconds(0.15);
    ASSERT_TRUE(win->IsPaid());
    EXPECT_TRUE(stage(1).IsWin());
    // The store holds every model as it now stands.
    for (const auto& [key, json] : GameScriptSteps::Records()) EXPECT_EQ(store().GetString(key), json) << key;
    EXPECT_NE(Stored(), stored);
    EXPECT_TRUE(win->goButtonStage->ActiveInHierarchy());
}

TEST_F(PopupWinViewTest, AClaimWithNoRewardControllerToPayIsLoggedLosesNothingAndIsOfferedAgain) {
    PopupWinView* win = OpenWin(Stage(1));
    ASSERT_NE(win, nullptr);
    Reveal(*win);
    const auto stored = Stored();
    engine().DestroyImmediate(engine().Find("RewardController"));
    engine::LogCapture log;
    ASSERT_TRUE(Tap("btnClaimX2"));
    WatchTheAd();
    StepSeconds(3.0);
    EXPECT_TRUE(log.ContainsError("no RewardController"));
    EXPECT_FALSE(win->IsPaid());
    EXPECT_FALSE(stage(1).IsWin());
    auto now = Stored();
    now.erase("KLO_MVC_QUESTLISTMODEL");  // the watched video counts for the quests
    auto then = stored;
    then.erase("KLO_MVC_QUESTLISTMODEL");
    EXPECT_EQ(now, then);
    // The stage's own amounts again, not the doubled ones, and both claims back.
    EXPECT_DOUBLE_EQ(win->Models()[0]->Amount(), Stage(1).expAttack);
    EXPECT_EQ(win->foodView->txtAmount->GetText(), "20");
    ASSERT_TRUE(StepUntil([&] { return ClaimsOpen(*win); }, 1.0));
    EXPECT_FALSE(win->goButtonStage->ActiveSelf());
}

TEST_F(PopupWinViewTest, AStageTheLadderDoesNotKnowIsLoggedAndPaysLikeALaterWinWithoutPieces) {
    StageConfigItem row = Stage(1);
    row.mapId = 999;
    engine::LogCapture log;
    PopupWinView* win = OpenWin(row);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(log.ContainsError("stage 999 is not in the stage list"));
    EXPECT_EQ(win->Models().size(), 3u);
    EXPECT_FALSE(win->piecesView->gameObject().ActiveSelf());
    Reveal(*win);
    const Paid before = Now();
    ASSERT_TRUE(Tap("btnClaim"));
    Settle(*win);
    ASSERT_TRUE(win->IsPaid());
    EXPECT_EQ(Now().credits - before.credits, row.foodCreate);
    EXPECT_EQ(Now().pieces, before.pieces);
    EXPECT_FALSE(stage(1).IsWin());
}

TEST_F(PopupWinViewTest, NextStageClosesThePopupsAndStartsTheFollowingStageButDoesNothingOnTheLastStage) {
    const int last = static_cast<int>(models().stageListModel->StageList().size());
    BattleController& battle = *KLOFramework::Singleton<BattleController>::instance();

    PopupWinView* win = OpenWin(Stage(last));
    ASSERT_NE(win, nullptr);
    Reveal(*win);
    ASSERT_TRUE(Tap("btnClaim"));
    Settle(*win);
    ASSERT_TRUE(win->IsPaid());
    ASSERT_TRUE(Tap("btnNextStage"));
    StepSeconds(1.0);
    EXPECT_TRUE(popups()->IsShowing(PopupType::Win));
    EXPECT_FALSE(win->IsClosing());
    EXPECT_EQ(battle.CfgStage(), nullptr);
    EXPECT_EQ(engine().scenes().ActiveScene(), "scn_Game");
    win->Close();
    StepSeconds(0.4);

    win = OpenWin(Stage(4));
    ASSERT_NE(win, nullptr);
    // Before the claim, the way on is not there to take.
    win->btnNextStage->onClick().Invoke();
    EXPECT_EQ(battle.CfgStage(), nullptr);
    Reveal(*win);
    ASSERT_TRUE(Tap("btnClaim"));
    Settle(*win);
    TakeSounds();
    ASSERT_TRUE(Tap("btnNextStage"));
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/PopupClose"));
    EXPECT_TRUE(win->IsClosing());
    ASSERT_NE(battle.CfgStage(), nullptr);
    EXPECT_EQ(battle.CfgStage()->mapId, 5);
    // A second tap while it closes starts nothing more.
    Tap("btnNextStage");
    EXPECT_TRUE(StepUntil(
        [&] { return engine().scenes().ActiveScene() == "scn_Battle" && !popups()->IsShowing(PopupType::Win); }, 5.0));
    EXPECT_EQ(battle.CfgStage()->mapId, 5);
}

TEST_F(PopupWinViewTest, HomeLeadsBackToTrainingOnceTheClaimHasPaid) {
    PopupWinView* win = OpenWin(Stage(2));
    ASSERT_NE(win, nullptr);
    Reveal(*win);
    ASSERT_TRUE(Tap("btnClaim"));
    Settle(*win);
    ASSERT_TRUE(win->IsPaid());
    TakeSounds();
    ASSERT_TRUE(Tap("btnHome"));
    // No click of its own; the popup closes with the others.
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/PopupClose"));
    EXPECT_TRUE(win->IsClosing());
    Tap("btnHome");
    EXPECT_TRUE(StepUntil([&] { return !popups()->IsShowing(PopupType::Win) && !engine().Find("PopupLoading"); }, 5.0));
    EXPECT_EQ(engine().scenes().ActiveScene(), "scn_Game");
    EXPECT_TRUE(stage(2).IsWin());
}

}  // namespace
}  // namespace Zorvale::testing
