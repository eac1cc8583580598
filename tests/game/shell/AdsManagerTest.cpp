// Ad requests through AdsManager over the desktop service: rewarded videos and their outcome, the
// watched notice (only for a video watched to its end), banners, interstitials, the three modes and the
// failure paths.
#include "game/shell/AdsManager.h"

#include <gmock/gmock.h>

#include "framework/Singleton.h"
#include "game/shell/DesktopAdCard.h"
#include "tests/game/shell/AdsFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;
using AdsType = AdsManager::AdsType;

// Sends ad requests through AdsManager and checks what appears on screen and what the caller
// hears. A rewarded request opens the Ads popup, stepped time runs its countdown, and the way the
// popup ends decides the boolean given to the callback. The fixture's journal takes both the
// watched notice and the callback in order of arrival, so one list proves order, count and
// absence. The last two tests need no engine: they check the service and the mode names directly.
class AdsManagerTest : public AdsFixture {};

TEST_F(AdsManagerTest, RegistersItselfAndInitialisesTheServiceOnCreation) {
    AdsManager* ads = MakeAds();
    EXPECT_EQ(KLOFramework::Singleton<AdsManager>::instance(), ads);
    // The downcast relies on MakeAds, which hands the manager a DesktopAdsService; static_cast
    // would not notice another type.
    EXPECT_TRUE(static_cast<DesktopAdsService&>(ads->service()).IsInitialized());
    engine.DestroyImmediate(&ads->gameObject());
    EXPECT_EQ(KLOFramework::Singleton<AdsManager>::instance(), nullptr);
}

TEST_F(AdsManagerTest, RewardedVideoClosedEarlyReportsFalseAndNoWatchedNotice) {
    AdsManager* ads = MakeAds();
    ASSERT_TRUE(ads->IsAdsReady(AdsType::Reward));
    EXPECT_TRUE(ads->ShowAds(AdsType::Reward, Recorder()));
    // Nothing is heard while it plays: it may still be closed.
    EXPECT_TRUE(journal.empty());
    ASSERT_NE(View(), nullptr);
    // While it plays, no second video or interstitial is offered.
    EXPECT_FALSE(ads->IsAdsReady(AdsType::Reward));
    EXPECT_FALSE(ads->IsAdsReady(AdsType::FullScreen));

    StepSeconds(1.0);
    // The outcome arrives within the two frames that Tap steps, while the close tween still has to
    // run. The journal is compared again after the tween to show that removing the popup does not
    // report a second time.
    ASSERT_TRUE(Tap("btnCancel"));
    EXPECT_THAT(journal, ElementsAre("rewarded:false"));
    StepSeconds(0.3);  // the close tween, then the popup is gone
    EXPECT_FALSE(Shown("PopupAds"));
    EXPECT_FALSE(popups->IsAnyPopup());
    EXPECT_TRUE(ads->IsAdsReady(AdsType::Reward));
    EXPECT_THAT(journal, ElementsAre("rewarded:false"));
}

TEST_F(AdsManagerTest, RewardedVideoWatchedThroughTheCountdownIsNoticedThenReportsTrue) {
    AdsManager* ads = MakeAds();
    ads->ShowAds(AdsType::Reward, Recorder());
    // This steps 186 frames (3.1 / (1/60) + 0.5, cut to a whole number), past the point where the
    // cancel button goes away. The end of the countdown alone reports nothing; the tap on btnClose
    // does.
    StepSeconds(3.1);
    EXPECT_FALSE(Shown("btnCancel"));
    EXPECT_TRUE(journal.empty());
    ASSERT_TRUE(Tap("btnClose"));
    EXPECT_THAT(journal, ElementsAre("onShowRewardVideo", "rewarded:true"));
}

TEST_F(AdsManagerTest, FailModeShowsTheVideoButNeverConfirmsTheReward) {
    AdsManager* ads = MakeAds(AdsMode::Fail);
    // Fail mode looks like Ready up to the end: the video is offered, accepted and can be watched
    // through. The difference is in the outcome, with false for the callback and no watched
    // notice.
    ASSERT_TRUE(ads->IsAdsReady(AdsType::Reward));
    EXPECT_TRUE(ads->ShowAds(AdsType::Reward, Recorder()));
    StepSeconds(3.1);
    ASSERT_TRUE(Tap("btnClose"));
    EXPECT_THAT(journal, ElementsAre("rewarded:false"));
}

TEST_F(AdsManagerTest, NoneModeOffersNothingAndCallsNothing) {
    AdsManager* ads = MakeAds(AdsMode::None);
    EXPECT_FALSE(ads->IsAdsReady(AdsType::Reward));
    EXPECT_FALSE(ads->IsAdsReady(AdsType::FullScreen));
    EXPECT_FALSE(ads->ShowAds(AdsType::Reward, Recorder()));
    EXPECT_FALSE(ads->ShowAds(AdsType::FullScreen));
    StepSeconds(4.0);
    EXPECT_TRUE(journal.empty());  // neither the notice nor the callback
    EXPECT_FALSE(Shown("PopupAds"));
    EXPECT_FALSE(Shown("AdsInterstitial"));
}

TEST_F(AdsManagerTest, ModeIsReadWhenAVideoStartsSoAChangeAppliesToTheNextOne) {
    AdsManager* ads = MakeAds();
    ads->ShowAds(AdsType::Reward, Recorder());
    // The mode changes while the first video is on screen. That video still ends as Ready, with
    // the notice and true; the second one starts under Fail and adds just one false to the
    // journal.
    ads->SetAdsMode(AdsMode::Fail);
    StepSeconds(3.1);
    Tap("btnClose");
    // The first popup has to finish closing before the next request, because no second video is
    // offered while one is up.
    StepSeconds(0.3);
    EXPECT_THAT(journal, ElementsAre("onShowRewardVideo", "rewarded:true"));

    ads->ShowAds(AdsType::Reward, Recorder());
    StepSeconds(3.1);
    Tap("btnClose");
    EXPECT_THAT(journal, ElementsAre("onShowRewardVideo", "rewarded:true", "rewarded:false"));

    ads->SetAdsMode(AdsMode::None);
    StepSeconds(0.3);
    EXPECT_FALSE(ads->IsAdsReady(AdsType::Reward));
}

TEST_F(AdsManagerTest, TwoBannersInARowShowOne) {
    AdsManager* ads = MakeAds();
    EXPECT_TRUE(ads->IsAdsReady(AdsType::Banner));
    EXPECT_TRUE(ads->ShowAds(AdsType::Banner));
    EXPECT_FALSE(ads->IsAdsReady(AdsType::Banner));
    // A refused banner request returns false and leaves the banner already on screen as it is, so
    // the count below stays at one.
    EXPECT_FALSE(ads->ShowAds(AdsType::Banner));
    EXPECT_EQ(engine.FindAll("AdsBanner").size(), 1u);
    // Full width along the bottom of the screen.
    auto rect = engine.Find("strip")->GetComponent<engine::RectTransform>()->GetWorldRect();
    EXPECT_FLOAT_EQ(rect.x, 0.f);
    EXPECT_FLOAT_EQ(rect.y, 0.f);
    EXPECT_FLOAT_EQ(rect.width, 720.f);
}

TEST_F(AdsManagerTest, BannerRequestInNoneModePutsNothingOnScreen) {
    AdsManager* ads = MakeAds(AdsMode::None);
    EXPECT_TRUE(ads->ShowAds(AdsType::Banner));  // asked for; the network had nothing
    EXPECT_FALSE(Shown("AdsBanner"));
    // Banner readiness follows whether a banner is on screen, not the mode. Nothing was put up, so
    // another request is still welcome, while rewarded and full-screen ads are not ready in None
    // mode.
    EXPECT_TRUE(ads->IsAdsReady(AdsType::Banner));
}

TEST_F(AdsManagerTest, InterstitialIsAShortCardThatSurvivesASceneLoadAndTakesTaps) {
    engine.scenes().Register("other", [](engine::Engine& e) { e.CreateGameObject("otherRoot"); });
    AdsManager* ads = MakeAds();
    // The managers are marked to be kept because the checks after the load still use them. The
    // card is not marked here, so its survival has to come from the code that shows it.
    engine.DontDestroyOnLoad(&ads->gameObject());
    engine.DontDestroyOnLoad(&popups->gameObject());
    engine.DontDestroyOnLoad(&audio->gameObject());
    ASSERT_TRUE(ads->IsAdsReady(AdsType::FullScreen));
    EXPECT_TRUE(ads->ShowAds(AdsType::FullScreen));
    EXPECT_TRUE(Shown("AdsInterstitial"));
    EXPECT_FALSE(ads->IsAdsReady(AdsType::Reward));
    EXPECT_EQ(ui.RaycastTopmost({360.f, 200.f}), engine.Find("card"));

    // The lose popup leaves the stage at once; the card stays over the new scene.
    engine.scenes().LoadScene("other");
    Step(2);
    ASSERT_TRUE(Shown("otherRoot"));
    EXPECT_TRUE(Shown("AdsInterstitial"));

    // Two frames have already passed since the card opened, so one more full duration ends just
    // after its time is up.
    StepSeconds(DesktopAdCard::kInterstitialSeconds);
    EXPECT_FALSE(Shown("AdsInterstitial"));
    EXPECT_TRUE(ads->IsAdsReady(AdsType::FullScreen));
    EXPECT_TRUE(journal.empty());
}

TEST_F(AdsManagerTest, UnknownAdKindIsNeitherReadyNorShown) {
    AdsManager* ads = MakeAds();
    // An unknown kind is refused outright: ShowAds returns false and the callback is not called.
    // That differs from an accepted video that fails, which reports false through the callback.
    const auto unknown = static_cast<AdsType>(7);
    EXPECT_FALSE(ads->IsAdsReady(unknown));
    EXPECT_FALSE(ads->ShowAds(unknown, Recorder()));
    EXPECT_TRUE(journal.empty());
}

TEST_F(AdsManagerTest, VideoClosedFromOutsideReportsFalseOnce) {
    AdsManager* ads = MakeAds();
    ads->ShowAds(AdsType::Reward, Recorder());
    StepSeconds(3.1);
    // The countdown is over by now, yet closing the popup without a tap on btnClose still counts
    // as not watched.
    popups->CloseAllPopup();
    StepSeconds(0.3);
    EXPECT_FALSE(Shown("PopupAds"));
    EXPECT_THAT(journal, ElementsAre("rewarded:false"));
}

TEST_F(AdsManagerTest, WithoutAPopupManagerTheVideoReportsFalseAndLogs) {
    engine.DestroyImmediate(&popups->gameObject());
    AdsManager* ads = MakeAds();
    engine::LogCapture capture;
    // No frame is stepped between this call and the checks, so the callback runs inside ShowAds
    // itself. A caller must be ready to hear the outcome before the call returns.
    ads->ShowAds(AdsType::Reward, Recorder());
    EXPECT_TRUE(capture.ContainsError("Rewarded video needs the popup manager"));
    EXPECT_THAT(journal, ElementsAre("rewarded:false"));
}

TEST_F(AdsManagerTest, AdsPopupWithoutItsTemplateReportsFalse) {
    // Registering the same path again replaces the fixture's template with one that has no build
    // function. The failure is reported during ShowAds, and one frame later the popup object is
    // gone and a new video can be requested.
    engine.RegisterTemplate(PopupManager::PathOf(PopupType::Ads), engine::Template{"PopupAds", nullptr});
    AdsManager* ads = MakeAds();
    engine::LogCapture capture;
    ads->ShowAds(AdsType::Reward, Recorder());
    EXPECT_FALSE(capture.Errors().empty());
    EXPECT_THAT(journal, ElementsAre("rewarded:false"));
    Step();
    EXPECT_FALSE(Shown("PopupAds"));
    EXPECT_TRUE(ads->IsAdsReady(AdsType::Reward));
}

TEST(DesktopAdsServiceTest, OffersNothingBeforeItIsInitialised) {
    DesktopAdsService service;
    EXPECT_FALSE(service.IsRewardedVideoAvailable());
    EXPECT_FALSE(service.IsInterstitialAvailable());
    service.Initialize();
    EXPECT_TRUE(service.IsRewardedVideoAvailable());
    EXPECT_TRUE(service.IsInterstitialAvailable());
}

TEST(AdsModeTest, ParsesTheThreeModesExactly) {
    EXPECT_EQ(ParseAdsMode("ready"), AdsMode::Ready);
    EXPECT_EQ(ParseAdsMode("none"), AdsMode::None);
    EXPECT_EQ(ParseAdsMode("fail"), AdsMode::Fail);
    for (const char* bad : {"", "Ready", "ready ", "yes"}) EXPECT_EQ(ParseAdsMode(bad), std::nullopt) << bad;
    // The round trip keeps AdsModeName and ParseAdsMode in step: each name that one gives must be
    // read back by the other as the same mode.
    for (AdsMode m : {AdsMode::Ready, AdsMode::None, AdsMode::Fail}) EXPECT_EQ(ParseAdsMode(AdsModeName(m)), m);
}

}  // namespace
}  // namespace Zorvale::testing
