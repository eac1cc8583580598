// The automatic-merge popup over a seeded board: the HUD button opens it, the first start is free and
// merges the board, later starts cost a watched ad (and only a watched one), the ad button rests for the
// five minutes of a run, and the remaining time reads as minutes and seconds with the bar beside it.
#include "game/progression/popups/PopupAutoMerge.h"

#include <gmock/gmock.h>

#include "game/progression/popups/AdWaitIndicator.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/AdsManager.h"
#include "game/shell/PopupManager.h"
#include "tests/game/training/BoardFixture.h"

namespace Zorvale::testing {
namespace {

using engine::DateTime;

TEST(PopupAutoMergeRemainTime, ReadsMinutesAndSecondsWithTheBarOverTheWholeRun) {
    const DateTime now(2026, 12, 23, 8, 49, 13, 0, 120);
    struct Case {
        const char* name;
        DateTime start;
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"4 min 7 s left", now.AddSeconds(-53), "04 : 07", 247.f / 300.f},
        {"just started", now, "05 : 00", 1.f},
        {"a part of a second past 4:07", now.AddSeconds(-52.6), "04 : 07", 247.4f / 300.f},
        {"the last second", now.AddSeconds(-299.5), "00 : 00", 0.5f / 300.f},
        {"exactly over", now.AddSeconds(-300), "00 : 00", 0.f},
        {"long over", now.AddDays(-2), "00 : 00", 0.f},
        {"never started", DateTime::MinValue(), "00 : 00", 0.f},
        // The clock was put back after a start: the whole run shows, never more.
        {"start after now", now.AddSeconds(3600), "05 : 00", 1.f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PopupAutoMerge::RemainTimeText(c.start, now), c.text) << c.name;
        EXPECT_NEAR(PopupAutoMerge::RemainTimeValue(c.start, now), c.value, 1e-4f) << c.name;
    }
}

class PopupAutoMergeTest : public BoardFixture {
protected:
    void TearDown() override {
        AdsManager::onShowRewardVideo.RemoveAllListeners();
        BoardFixture::TearDown();
    }
    PopupAutoMerge* View() {
        engine::GameObject* go = engine().Find("PopupAutoMerge");
        return go ? go->GetComponent<PopupAutoMerge>() : nullptr;
    }
    PopupAutoMerge* OpenFromHud() {
        EXPECT_TRUE(Tap("btnAutoMerge"));
        StepSeconds(0.4);
        return View();
    }
    void Restart() {
        GameScenes::Restart(engine());
        ASSERT_TRUE(StepUntil(
            [this] { return engine().scenes().ActiveScene() == "scn_Game" && !engine().Find("PopupLoading") && board(); },
            5.0));
        StepSeconds(0.5);
    }
    void SetAds(AdsMode mode) { game()->adsManager()->SetAdsMode(mode); }
    void WatchAd(bool toTheEnd = true) {
        ASSERT_TRUE(Tap("btnWatchAds"));
        ASSERT_TRUE(game()->popupManager()->IsShowing(PopupType::Ads));
        if (toTheEnd) {
            StepSeconds(3.1);
            ASSERT_TRUE(Tap("btnClose"));
        } else {
            StepSeconds(0.5);
            ASSERT_TRUE(Tap("btnCancel"));
        }
        StepSeconds(0.4);  // the video closes; the next one can start only then
    }
    UserModel& user() const { return *models().userModel; }
    std::string StoredUser() { return store().GetString("KLO_MVC_USERMODEL", ""); }
    bool Shown(const char* name) { return engine().Find(name) != nullptr; }
    bool AdButtonAvailable() {
        PopupAutoMerge* view = View();
        return view && view->btnWatchAds->Interactable() && view->imgWatchAds->SpritePath() == view->sprOn;
    }
    // Puts the last start `secondsAgo` in the past, as if the run had begun then; the popup reads it on
    // the next frame.
    void StartedSecondsAgo(double secondsAgo) {
        user().SetStartAutoMerge(engine::LocalClock::Global().Now().AddSeconds(-secondsAgo));
    }
};

TEST_F(PopupAutoMergeTest, TheFirstStartIsFreeAndMergesTheBoard) {
    BootWith({{1, 0}, {1, 1}, {1, 2}, {1, 3}});
    PopupAutoMerge* view = OpenFromHud();
    ASSERT_NE(view, nullptr);
    // A free start asks for no ad.
    EXPECT_EQ(view->txtDesc->GetText(), "Get <color=yellow>5</color> minutes free");
    EXPECT_TRUE(Shown("btnWatchFree"));
    EXPECT_FALSE(Shown("btnWatchAds"));
    EXPECT_EQ(view->txtRemainTime->GetText(), "00 : 00");
    EXPECT_EQ(view->sldRemainTime->Value(), 0.f);

    const DateTime pressed = engine::LocalClock::Global().Now();
    ASSERT_TRUE(Tap("btnWatchFree"));
    EXPECT_TRUE(user().IsGetFreeAutoMerge());
    EXPECT_LE(user().StartAutoMerge().SecondsSince(pressed), 0.1);
    EXPECT_TRUE(user().IsAutoMerge());
    EXPECT_NE(StoredUser().find("\"_isGetFreeAutoMerge\":true"), std::string::npos) << StoredUser();
    EXPECT_NE(StoredUser().find(user().StartAutoMerge().ToIso()), std::string::npos) << StoredUser();
    EXPECT_TRUE(board()->isAutoMerge());
    // The free start is gone; the ad start rests while the run goes on.
    Step();
    EXPECT_FALSE(Shown("btnWatchFree"));
    EXPECT_TRUE(Shown("btnWatchAds"));
    EXPECT_EQ(view->txtDesc->GetText(), "Watch ad to get <color=yellow>5</color> minutes");
    EXPECT_FALSE(AdButtonAvailable());
    EXPECT_EQ(view->imgWatchAds->SpritePath(), view->sprOff);
    EXPECT_EQ(view->txtRemainTime->GetText(), "04 : 59");

    // Four level-1 items become two of level 2, then one of level 3, while the popup is still open.
    EXPECT_TRUE(StepUntil([this] { return !board()->isAutoMerge(); }, 3.0));
    ASSERT_EQ(board()->foods().size(), 1u);
    EXPECT_EQ(board()->foods()[0]->model()->Level(), 3);
    EXPECT_EQ(models().foodListModel->FoodList().size(), 1u);
}

TEST_F(PopupAutoMergeTest, AfterTheFreeStartOnlyTheAdStartIsOfferedAlsoAfterReopeningAndARestart) {
    BootWith({{1, 0}});
    ASSERT_NE(OpenFromHud(), nullptr);
    ASSERT_TRUE(Tap("btnWatchFree"));
    ASSERT_TRUE(Tap("btnClose"));
    StepSeconds(0.4);
    ASSERT_EQ(View(), nullptr);
    for (const char* when : {"reopened", "after a restart"}) {
        SCOPED_TRACE(when);
        if (std::string(when) == "after a restart") Restart();
        PopupAutoMerge* view = OpenFromHud();
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(Shown("btnWatchFree"));
        EXPECT_TRUE(Shown("btnWatchAds"));
        EXPECT_EQ(view->txtDesc->GetText(), "Watch ad to get <color=yellow>5</color> minutes");
        ASSERT_TRUE(Tap("btnClose"));
        StepSeconds(0.4);
    }
}

TEST_F(PopupAutoMergeTest, TheAdButtonRestsForTheFiveMinutesOfARunThenComesBack) {
    BootWith({{1, 0}});
    user().SetIsGetFreeAutoMerge(true);
    StartedSecondsAgo(53);
    PopupAutoMerge* view = OpenFromHud();
    ASSERT_NE(view, nullptr);
    // 4 min 7.5 s left before the frame, 4:07.48 after it.
    StartedSecondsAgo(52.5);
    Step();
    EXPECT_EQ(view->txtRemainTime->GetText(), "04 : 07");
    EXPECT_NEAR(view->sldRemainTime->Value(), 247.5f / 300.f, 1e-4f);
    EXPECT_FALSE(AdButtonAvailable());
    EXPECT_FALSE(Shown("goLoading"));  // an ad is ready; it is the run that holds the button
    // Nor is the player told there is no video: there is one.
    EXPECT_FALSE(view->btnWatchAds->GetComponent<AdWaitIndicator>()->IsWaiting());
    EXPECT_FALSE(Shown("txtNoVideo"));

    engine::LocalClock::Global().Advance(246.5);
    Step();
    EXPECT_EQ(view->txtRemainTime->GetText(), "00 : 00");
    EXPECT_FALSE(AdButtonAvailable());
    engine::LocalClock::Global().Advance(1.0);
    Step();
    EXPECT_EQ(view->txtRemainTime->GetText(), "00 : 00");
    EXPECT_EQ(view->sldRemainTime->Value(), 0.f);
    EXPECT_TRUE(AdButtonAvailable());

    // No ad ready: the button rests again, with the spinner over its disc, then the note that says why,
    // and comes back with the ad.
    SetAds(AdsMode::None);
    Step();
    EXPECT_FALSE(AdButtonAvailable());
    EXPECT_TRUE(Shown("goLoading"));
    EXPECT_FALSE(Shown("txtNoVideo"));
    StepSeconds(AdWaitIndicator::kNoteDelay + 0.1);
    EXPECT_FALSE(AdButtonAvailable());
    EXPECT_FALSE(Shown("goLoading"));
    EXPECT_TRUE(Shown("txtNoVideo"));
    SetAds(AdsMode::Ready);
    Step();
    EXPECT_TRUE(AdButtonAvailable());
    EXPECT_FALSE(Shown("goLoading"));
    EXPECT_FALSE(Shown("txtNoVideo"));
}

TEST_F(PopupAutoMergeTest, AWatchedAdStartsARunAndAFailedCancelledOrMissingOneDoesNot) {
    BootWith({{1, 0}, {1, 1}});
    user().SetIsGetFreeAutoMerge(true);
    ASSERT_NE(OpenFromHud(), nullptr);
    const DateTime never = user().StartAutoMerge();

    SetAds(AdsMode::Fail);
    Step();
    WatchAd();
    SetAds(AdsMode::Ready);
    Step();
    WatchAd(false);
    SetAds(AdsMode::None);
    Step();
    ASSERT_TRUE(Tap("btnWatchAds"));
    StepSeconds(0.5);
    EXPECT_FALSE(game()->popupManager()->IsShowing(PopupType::Ads));
    EXPECT_EQ(user().StartAutoMerge(), never);
    EXPECT_FALSE(user().IsAutoMerge());
    EXPECT_EQ(board()->foods().size(), 2u);

    SetAds(AdsMode::Ready);
    Step();
    int watched = 0;
    AdsManager::onShowRewardVideo.AddListener([&watched] { ++watched; });
    WatchAd();
    EXPECT_EQ(watched, 1);
    EXPECT_TRUE(user().IsAutoMerge());
    EXPECT_NE(StoredUser().find(user().StartAutoMerge().ToIso()), std::string::npos) << StoredUser();
    EXPECT_TRUE(StepUntil([this] { return board()->foods().size() == 1u; }, 2.0));
    EXPECT_FALSE(AdButtonAvailable());
}

TEST_F(PopupAutoMergeTest, AVideoWatchedAfterThePopupWentAwayStillStartsTheRun) {
    BootWith({{1, 0}, {1, 1}});
    user().SetIsGetFreeAutoMerge(true);
    PopupAutoMerge* view = OpenFromHud();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Tap("btnWatchAds"));
    engine().Destroy(&view->gameObject());
    StepSeconds(3.1);
    ASSERT_TRUE(Tap("btnClose"));
    EXPECT_TRUE(user().IsAutoMerge());
    EXPECT_TRUE(StepUntil([this] { return board()->foods().size() == 1u; }, 2.0));
}

}  // namespace
}  // namespace Zorvale::testing
