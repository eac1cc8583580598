// The countdown popup: its template, the count and the button swap in game time, the scale pattern with
// its sounds, and what each button reports.
#include "game/progression/popups/PopupAdsView.h"

#include <gmock/gmock.h>

#include "engine/ui/Canvas.h"
#include "tests/game/shell/AdsFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;

class PopupAdsViewTest : public AdsFixture {
protected:
    // Opened through the popup manager, as the ads service does, with a journalling callback.
    PopupAdsView* Open() {
        engine::GameObject* go = popups->ShowPopup(PopupType::Ads, [this](engine::GameObject& popup) {
            popup.GetComponent<PopupAdsView>()->onComplete = Recorder();
        });
        return go ? go->GetComponent<PopupAdsView>() : nullptr;
    }
    std::string Count() const { return View()->txtCount->GetText(); }
    engine::Vec3 ContentScale() const { return View()->content->transform().LocalScale(); }
};

TEST_F(PopupAdsViewTest, TemplateNamesItsPiecesAfterTheViewFields) {
    PopupAdsView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gameObject().Name(), "PopupAds");
    ASSERT_TRUE(view->content && view->txtCount && view->btnCancel && view->btnClose);
    EXPECT_EQ(view->content->gameObject().Name(), "content");
    EXPECT_EQ(view->txtCount->gameObject().Name(), "txtCount");
    EXPECT_EQ(view->btnCancel->gameObject().Name(), "btnCancel");
    EXPECT_EQ(view->btnClose->gameObject().Name(), "btnClose");
    EXPECT_NE(view->gameObject().GetComponent<engine::Canvas>(), nullptr);
    // The backdrop takes taps anywhere outside the panel, so nothing underneath can be pressed.
    EXPECT_EQ(ui.RaycastTopmost({20.f, 20.f}), &view->gameObject());
}

TEST_F(PopupAdsViewTest, CountsDownInGameTimeAndSwapsCancelForCloseAtThreeSeconds) {
    Open();
    Step();  // start hook: the countdown begins
    struct Mark {
        double at;  // seconds since the countdown began
        const char* count;
        bool cancel;
    };
    const Mark marks[] = {
        {0.5, "3", true}, {0.95, "3", true}, {1.05, "2", true}, {1.95, "2", true},
        {2.05, "1", true}, {2.95, "1", true}, {3.05, "0", false}, {5.0, "0", false},
    };
    double now = 0;
    for (const Mark& m : marks) {
        StepSeconds(m.at - now);
        now = m.at;
        EXPECT_EQ(Count(), m.count) << m.at;
        EXPECT_EQ(Shown("btnCancel"), m.cancel) << m.at;
        EXPECT_EQ(Shown("btnClose"), !m.cancel) << m.at;
    }
    EXPECT_TRUE(journal.empty());
}

TEST_F(PopupAdsViewTest, TheCountFollowsTheTimeScaleNotTheWallClock) {
    Open();
    Step();
    engine.time().timeScale = 0.5f;
    StepSeconds(1.5);  // 0.75 s of game time
    EXPECT_EQ(Count(), "3");
    StepSeconds(0.6);  // past 1 s of game time
    EXPECT_EQ(Count(), "2");
}

TEST_F(PopupAdsViewTest, OpensWithTheScalePatternAndItsSound) {
    Open();
    EXPECT_TRUE(effects.empty());  // the view opens itself when it initialises, in its start hook
    Step();
    EXPECT_THAT(effects, ElementsAre("Audio/PopupOpen"));
    // One step of the tween from (0.5, 0.5, 0) to 1 on every axis: z has come twice as far as x.
    const engine::Vec3 first = ContentScale();
    EXPECT_GT(first.x, 0.5f);
    EXPECT_LT(first.x, 0.9f);
    EXPECT_NEAR(first.z, 2.f * (first.x - 0.5f), 1e-4f);
    StepSeconds(0.1);
    // Out-back overshoots on its way to full size.
    StepSeconds(0.1);
    EXPECT_GT(ContentScale().x, 1.f);
    StepSeconds(0.1);
    EXPECT_EQ(ContentScale(), engine::Vec3(1.f, 1.f, 1.f));
}

TEST_F(PopupAdsViewTest, CancelReportsFalseThenShrinksAndDestroysThePopup) {
    Open();
    StepSeconds(0.5);
    effects.clear();
    ASSERT_TRUE(Tap("btnCancel"));
    EXPECT_THAT(journal, ElementsAre("rewarded:false"));
    EXPECT_THAT(effects, ElementsAre("Audio/Click", "Audio/PopupClose"));
    EXPECT_TRUE(View()->IsClosing());
    StepSeconds(0.2);
    ASSERT_TRUE(Shown("PopupAds"));  // still closing: the type still counts as open
    EXPECT_LT(ContentScale().x, 1.f);
    EXPECT_TRUE(popups->IsShowing(PopupType::Ads));
    StepSeconds(0.1);
    EXPECT_FALSE(Shown("PopupAds"));
    EXPECT_FALSE(popups->IsShowing(PopupType::Ads));
    EXPECT_THAT(journal, ElementsAre("rewarded:false"));
}

TEST_F(PopupAdsViewTest, CloseAfterTheCountdownReportsTrueOnceEvenWhenTappedAgain) {
    Open();
    StepSeconds(3.1);
    ASSERT_TRUE(Tap("btnClose"));
    ASSERT_TRUE(Tap("btnClose"));  // during the close tween
    StepSeconds(0.5);
    EXPECT_THAT(journal, ElementsAre("rewarded:true"));
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "Audio/Click"), 1);
}

TEST_F(PopupAdsViewTest, WithoutACallbackTheButtonsStillClose) {
    engine::GameObject* go = popups->ShowPopup(PopupType::Ads);
    ASSERT_NE(go, nullptr);
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("btnCancel"));
    StepSeconds(0.3);
    EXPECT_FALSE(Shown("PopupAds"));
}

TEST_F(PopupAdsViewTest, DestroyedWithoutAnyButtonReportsFalse) {
    PopupAdsView* view = Open();
    StepSeconds(3.5);
    engine.DestroyImmediate(&view->gameObject());
    EXPECT_THAT(journal, ElementsAre("rewarded:false"));
}

// The buttons outlive a view removed on its own; a tap on one then reaches nothing.
TEST_F(PopupAdsViewTest, ButtonsOfAViewDestroyedOnItsOwnDoNothing) {
    PopupAdsView* view = Open();
    Step();  // start hook: the buttons are wired
    engine.Destroy(view);
    Step();
    ASSERT_THAT(journal, ElementsAre("rewarded:false"));
    effects.clear();
    ASSERT_TRUE(Tap("btnCancel"));
    EXPECT_THAT(journal, ElementsAre("rewarded:false"));
    EXPECT_TRUE(effects.empty());
}

}  // namespace
}  // namespace Zorvale::testing
