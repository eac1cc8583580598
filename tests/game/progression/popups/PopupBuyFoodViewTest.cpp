// The food shop in the running training scene: the HUD opens it, a watched ad pays 20 credits that count
// up with 20 ticks, failed or missing ads pay nothing, the ad button follows ad readiness every frame (a
// spinner, then a note that says no video is there), and a count-up interrupted by another change carries
// on from the number shown.
#include "game/progression/popups/PopupBuyFoodView.h"

#include <gmock/gmock.h>

#include <cmath>

#include "engine/ui/Image.h"
#include "game/progression/popups/AdWaitIndicator.h"
#include "game/shell/AdsManager.h"
#include "game/shell/PopupManager.h"
#include "tests/game/training/TrainingFixture.h"

namespace Zorvale::testing {
namespace {

class PopupBuyFoodViewTest : public TrainingFixture {
protected:
    void SetUp() override {
        TrainingFixture::SetUp();
        StartWithPet("Pet1");
        SetCredits(60);
        ClearJournal();
    }
    void TearDown() override {
        AdsManager::onShowRewardVideo.RemoveAllListeners();
        TrainingFixture::TearDown();
    }

    void SetCredits(int credits) {
        models().currencyModel->SetFoodCreate(credits);
        models().WriteModel<CurrencyModel>();
    }
    int Credits() const { return models().currencyModel->FoodCreate(); }
    std::string StoredCurrency() { return store().GetString("KLO_MVC_CURRENCYMODEL", ""); }
    PopupBuyFoodView* View() {
        engine::GameObject* go = engine().Find("PopupBuyFood");
        return go ? go->GetComponent<PopupBuyFoodView>() : nullptr;
    }
    // Opens the shop from the HUD's plus and lets it finish opening.
    PopupBuyFoodView* OpenFromHud() {
        EXPECT_TRUE(Tap("btnBuyFood"));
        StepSeconds(0.4);
        return View();
    }
    void SetAds(AdsMode mode) { game()->adsManager()->SetAdsMode(mode); }
    // Taps the ad button and plays the desktop video to its end, or cancels it.
    void WatchAd(bool toTheEnd = true) {
        ASSERT_TRUE(Tap("btnWatchAds"));
        ASSERT_TRUE(game()->popupManager()->IsShowing(PopupType::Ads));
        if (toTheEnd) {
            StepSeconds(3.1);
            ASSERT_TRUE(Tap("btnClose"));  // the video's own, drawn above the shop
        } else {
            StepSeconds(0.5);
            ASSERT_TRUE(Tap("btnCancel"));
        }
    }
    bool SpinnerShown() { return engine().Find("goLoading") != nullptr; }
    bool NoteShown() { return engine().Find("txtNoVideo") != nullptr; }
    bool ButtonInteractable() { return View() && View()->btnWatchAds && View()->btnWatchAds->Interactable(); }
    std::string ButtonFace() {
        engine::GameObject* go = engine().Find("imgAds");
        engine::Image* image = go ? go->GetComponent<engine::Image>() : nullptr;
        return image ? image->SpritePath() : "";
    }
};

TEST_F(PopupBuyFoodViewTest, TheHudPlusAndAPurchaseWithoutCreditsOpenTheShop) {
    PopupBuyFoodView* view = OpenFromHud();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Played("effect Audio/Click"), 1);
    EXPECT_EQ(Played("effect Audio/PopupOpen"), 1);
    EXPECT_EQ(view->txtDesc->GetText(), "Watch ad to get <color=yellow>20</color> food");
    EXPECT_EQ(view->txtFoodCreate->GetText(), "60");
    EXPECT_EQ(view->content->transform().LocalScale(), engine::Vec3(1.f, 1.f, 1.f));

    ASSERT_TRUE(Tap("btnClose"));
    StepSeconds(0.4);
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(Played("effect Audio/PopupClose"), 1);

    SetCredits(0);
    ASSERT_TRUE(Tap("btnCreateFood"));
    StepSeconds(0.4);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->txtFoodCreate->GetText(), "0");
    EXPECT_TRUE(models().foodListModel->FoodList().empty());
}

TEST_F(PopupBuyFoodViewTest, AWatchedAdPaysTwentyAndCountsUpFromTheShownBalanceWithTwentyTicks) {
    PopupBuyFoodView* view = OpenFromHud();
    ASSERT_NE(view, nullptr);
    WatchAd();
    EXPECT_EQ(Credits(), 80);
    EXPECT_NE(StoredCurrency().find("\"_foodCreate\":80"), std::string::npos) << StoredCurrency();
    ClearJournal();
    // The label climbs linearly from 60 and never passes the new balance before the end.
    int last = view->ShownFoodCreate();
    EXPECT_LE(last, 61);
    for (int frame = 1; frame <= 66; ++frame) {
        Step();
        const int shown = view->ShownFoodCreate();
        EXPECT_GE(shown, last) << frame;
        EXPECT_LT(shown, 80) << frame;
        last = shown;
    }
    EXPECT_EQ(view->txtFoodCreate->GetText(), std::to_string(last));
    EXPECT_GE(last, 77);
    StepSeconds(0.2);
    EXPECT_EQ(view->txtFoodCreate->GetText(), "80");
    EXPECT_FALSE(view->IsCountingUp());
    StepSeconds(1.0);
    // The ticks started with the count-up, at the claim; the first was heard then.
    EXPECT_EQ(Played("effect Audio/Tick"), PopupBuyFoodView::kTickCount - 1);
}

TEST_F(PopupBuyFoodViewTest, TheTicksAreTwentyAndEndBeforeTheCountUp) {
    PopupBuyFoodView* view = OpenFromHud();
    ASSERT_NE(view, nullptr);
    ClearJournal();
    SetCredits(75);  // from elsewhere: a quest, a stage reward
    EXPECT_EQ(Played("effect Audio/Tick"), 1);
    StepSeconds(1.15);
    EXPECT_EQ(Played("effect Audio/Tick"), PopupBuyFoodView::kTickCount);
    EXPECT_TRUE(view->IsCountingUp());
    StepSeconds(1.0);
    EXPECT_EQ(Played("effect Audio/Tick"), PopupBuyFoodView::kTickCount);
    EXPECT_EQ(view->txtFoodCreate->GetText(), "75");
}

TEST_F(PopupBuyFoodViewTest, AnInterruptedCountUpCarriesOnFromTheNumberShownAndNeverGoesBack) {
    PopupBuyFoodView* view = OpenFromHud();
    ASSERT_NE(view, nullptr);
    SetCredits(80);
    StepSeconds(0.6);
    const int midway = view->ShownFoodCreate();
    EXPECT_GE(midway, 68);
    EXPECT_LE(midway, 71);
    ClearJournal();
    SetCredits(100);
    int last = view->ShownFoodCreate();
    EXPECT_EQ(last, midway);
    for (int frame = 0; frame < 90; ++frame) {
        Step();
        EXPECT_GE(view->ShownFoodCreate(), last) << frame;
        last = view->ShownFoodCreate();
    }
    EXPECT_EQ(view->txtFoodCreate->GetText(), "100");
    // The second count-up ticks on its own; the first one's ticks stopped with it.
    EXPECT_EQ(Played("effect Audio/Tick"), PopupBuyFoodView::kTickCount);
}

TEST_F(PopupBuyFoodViewTest, FailedCancelledAndMissingAdsPayNothing) {
    struct Case {
        const char* name;
        AdsMode mode;
        bool toTheEnd;
    };
    const Case cases[] = {
        {"video reports failure", AdsMode::Fail, true},
        {"video cancelled", AdsMode::Ready, false},
    };
    ASSERT_NE(OpenFromHud(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAds(c.mode);
        Step();
        WatchAd(c.toTheEnd);
        StepSeconds(1.5);
        EXPECT_EQ(Credits(), 60);
        EXPECT_EQ(View()->txtFoodCreate->GetText(), "60");
    }
    EXPECT_EQ(Played("effect Audio/Tick"), 0);

    SetAds(AdsMode::None);
    Step();
    EXPECT_FALSE(ButtonInteractable());
    ASSERT_TRUE(Tap("btnWatchAds"));
    StepSeconds(0.5);
    EXPECT_FALSE(game()->popupManager()->IsShowing(PopupType::Ads));
    EXPECT_EQ(Credits(), 60);
    EXPECT_NE(StoredCurrency().find("\"_foodCreate\":60"), std::string::npos);
}

TEST_F(PopupBuyFoodViewTest, TheButtonAndSpinnerFollowAdReadinessEveryFrame) {
    ASSERT_NE(OpenFromHud(), nullptr);
    EXPECT_TRUE(ButtonInteractable());
    EXPECT_FALSE(SpinnerShown());
    EXPECT_EQ(ButtonFace(), "Sprites/AdReward/adsOn");
    SetAds(AdsMode::None);
    Step();
    EXPECT_FALSE(ButtonInteractable());
    EXPECT_TRUE(SpinnerShown());
    EXPECT_EQ(ButtonFace(), "Sprites/AdReward/adsOff");
    // The spinner turns a full circle each second.
    engine::GameObject* spinner = engine().Find("goLoading");
    const float before = spinner->transform().LocalEulerAngles().z;
    StepSeconds(0.25);
    const float turned = std::fmod(spinner->transform().LocalEulerAngles().z - before + 720.f, 360.f);
    EXPECT_NEAR(turned, 90.f, 3.f);
    SetAds(AdsMode::Ready);
    Step();
    EXPECT_TRUE(ButtonInteractable());
    EXPECT_FALSE(SpinnerShown());
    EXPECT_EQ(ButtonFace(), "Sprites/AdReward/adsOn");
    // While a video plays none is ready, so the shop underneath waits for it.
    ASSERT_TRUE(Tap("btnWatchAds"));
    Step();
    EXPECT_FALSE(ButtonInteractable());
}

TEST_F(PopupBuyFoodViewTest, WithNoVideoTheNoteSaysWhyInPlaceOfTheSpinnerUntilOneIsReady) {
    ASSERT_NE(OpenFromHud(), nullptr);
    // Ready, or shown but never confirmed: the button takes taps, and nothing waits.
    for (AdsMode mode : {AdsMode::Ready, AdsMode::Fail}) {
        SetAds(mode);
        StepSeconds(AdWaitIndicator::kNoteDelay + 0.5);
        EXPECT_TRUE(ButtonInteractable()) << AdsModeName(mode);
        EXPECT_FALSE(SpinnerShown()) << AdsModeName(mode);
        EXPECT_FALSE(NoteShown()) << AdsModeName(mode);
    }
    // No video, twice: each wait starts with the spinner and, still none a moment later, says so.
    for (int wait = 0; wait < 2; ++wait) {
        SCOPED_TRACE(wait);
        SetAds(AdsMode::None);
        StepSeconds(AdWaitIndicator::kNoteDelay - 0.2);
        EXPECT_FALSE(ButtonInteractable());
        EXPECT_EQ(ButtonFace(), "Sprites/AdReward/adsOff");
        EXPECT_TRUE(SpinnerShown());
        EXPECT_FALSE(NoteShown());
        StepSeconds(0.3);
        EXPECT_FALSE(SpinnerShown());
        ASSERT_TRUE(NoteShown());
        EXPECT_EQ(engine().Find("txtNoVideo")->GetComponent<engine::Text>()->GetText(),
                  "No video right now - try again later");
        EXPECT_FALSE(ButtonInteractable());
        EXPECT_EQ(ButtonFace(), "Sprites/AdReward/adsOff");
        // A tap on the resting button opens nothing.
        Tap("btnWatchAds");
        EXPECT_FALSE(game()->popupManager()->IsShowing(PopupType::Ads));
        StepSeconds(5.0);
        EXPECT_TRUE(NoteShown());
        // The video comes back: the note goes at once and the button takes taps.
        SetAds(AdsMode::Ready);
        Step();
        EXPECT_FALSE(NoteShown());
        EXPECT_FALSE(SpinnerShown());
        EXPECT_TRUE(ButtonInteractable());
        EXPECT_EQ(ButtonFace(), "Sprites/AdReward/adsOn");
    }
}

TEST_F(PopupBuyFoodViewTest, AVideoThatEndsAfterTheShopWentAwayStillPays) {
    PopupBuyFoodView* view = OpenFromHud();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Tap("btnWatchAds"));
    engine().Destroy(&view->gameObject());
    StepSeconds(3.1);
    ASSERT_FALSE(game()->popupManager()->IsShowing(PopupType::BuyFood));
    ASSERT_TRUE(Tap("btnClose"));
    Step();
    EXPECT_EQ(Credits(), 80);
    EXPECT_NE(StoredCurrency().find("\"_foodCreate\":80"), std::string::npos);
}

// The count-up and its ticks belong to the popup: closing it halfway stops both with it, and the
// balance it was showing stays paid.
TEST_F(PopupBuyFoodViewTest, ClosingDuringACountUpEndsItsTicksAndKeepsTheBalance) {
    ASSERT_NE(OpenFromHud(), nullptr);
    SetCredits(90);
    StepSeconds(0.3);
    ASSERT_TRUE(View()->IsCountingUp());
    ASSERT_TRUE(Tap("btnClose"));
    StepSeconds(0.4);
    ASSERT_EQ(View(), nullptr);
    ClearJournal();
    SetCredits(95);  // a change with no popup to hear it
    StepSeconds(1.5);
    EXPECT_EQ(Played("effect Audio/Tick"), 0);
    EXPECT_EQ(Credits(), 95);
    EXPECT_EQ(Text("txtFoodCreate"), "95");  // the HUD's own label
}

TEST_F(PopupBuyFoodViewTest, EachWatchedAdCountsAsAWatchedAdForQuests) {
    int watched = 0;
    AdsManager::onShowRewardVideo.AddListener([&watched] { ++watched; });
    ASSERT_NE(OpenFromHud(), nullptr);
    WatchAd();
    StepSeconds(1.5);
    WatchAd();
    StepSeconds(1.5);
    EXPECT_EQ(watched, 2);
    EXPECT_EQ(Credits(), 100);
    EXPECT_EQ(View()->txtFoodCreate->GetText(), "100");
}

}  // namespace
}  // namespace Zorvale::testing
