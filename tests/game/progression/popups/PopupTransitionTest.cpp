// The popup open and close patterns: the scale pattern's sizes and eases over its 0.25 s, the slide
// pattern's fade and travel, and the destruction that ends every close, in 60 Hz game time.
#include "game/progression/popups/PopupTransition.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Zorvale::testing {
namespace {

// Drives PopupTransition against a bare engine: a popup carrying the CanvasGroup that fades and a
// child panel that scales or slides. Nothing moves until a test ticks the engine, so each check
// refers to a known frame.
class PopupTransitionTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        popup = engine.CreateGameObject("popup");
        engine::RectTransform::Ensure(*popup)->Stretch();
        group = popup->AddComponent<engine::CanvasGroup>();
        engine::GameObject* panel = engine.CreateGameObject("content", &popup->transform());
        content = engine::RectTransform::Ensure(*panel);
        // The panel rests at x 0 and is 400 wide, which makes -400 the end of a slide close.
        content->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {400.f, 300.f});
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }
    // Rounds to the nearest frame. As a float, kFrame is slightly above 1/60, so 0.1 s divides to
    // just under 6, and plain truncation would step 5 frames.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
    engine::Vec3 Scale() const { return content->transform().LocalScale(); }
    // Has meaning only after the test has pointed popupRef at the popup. The raw pointers below
    // can't answer this, since they keep their value once the object is destroyed.
    bool Alive() const { return popupRef.Get() != nullptr; }

    engine::Engine engine;
    engine::GameObject* popup = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::RectTransform* content = nullptr;
    engine::Ref<engine::GameObject> popupRef;
};

// Frames until a tween started between frames lands: 0.25 s at 60 Hz.
constexpr int kFramesToLand = 15;

TEST_F(PopupTransitionTest, ScaleOpenStartsAtHalfSizeFlatAndOvershootsToFullSizeIn025s) {
    PopupTransition::ScaleOpen(content);
    EXPECT_EQ(Scale(), engine::Vec3(0.5f, 0.5f, 0.f));
    Step(2);
    // Every axis heads for 1: z, from 0, has come twice as far as x, from 0.5.
    const engine::Vec3 early = Scale();
    EXPECT_GT(early.x, 0.5f);
    EXPECT_NEAR(early.z, 2.f * (early.x - 0.5f), 1e-4f);
    float peak = 0.f;
    // Starts at 2 for the frames already stepped above. The limit of 60 makes an open that never
    // lands fail the count instead of looping forever.
    int frames = 2;
    while (Scale() != engine::Vec3(1.f, 1.f, 1.f) && frames < 60) {
        Step();
        ++frames;
        peak = std::max(peak, Scale().x);
    }
    EXPECT_EQ(frames, kFramesToLand);
    // x travels only 0.5, so passing 1.02 takes an overshoot of more than 4% of its way.
    EXPECT_GT(peak, 1.02f);  // out-back
}

// The second call comes 6 frames in and must reset the scale at once, not carry on from the size
// reached.
TEST_F(PopupTransitionTest, ScaleOpenRestartsAnOpenThatIsStillRunning) {
    PopupTransition::ScaleOpen(content);
    StepSeconds(0.1);
    PopupTransition::ScaleOpen(content);
    EXPECT_EQ(Scale(), engine::Vec3(0.5f, 0.5f, 0.f));
    StepSeconds(0.3);
    EXPECT_EQ(Scale(), engine::Vec3(1.f, 1.f, 1.f));
}

TEST_F(PopupTransitionTest, ScaleCloseShrinksToHalfWithInBackThenRunsTheCallbackAndDestroysThePopup) {
    popupRef = engine::Ref<engine::GameObject>(popup);
    std::vector<std::string> journal;
    PopupTransition::ScaleClose(*popup, content, [&] {
        journal.push_back(Alive() ? "closed:alive" : "closed:gone");
    });
    Step();
    // In-back first pulls the other way: the panel swells a little before it shrinks.
    EXPECT_GE(Scale().x, 1.f);
    // 13 frames in all, two short of landing, so the popup must still stand and the callback must
    // not have run.
    StepSeconds(0.2);
    EXPECT_TRUE(Alive());
    EXPECT_LT(Scale().x, 1.f);
    EXPECT_TRUE(journal.empty());
    StepSeconds(0.1);
    EXPECT_FALSE(Alive());
    // One entry proves that the callback ran once, and its text that it ran before the
    // destruction, so a callback may still use the popup.
    EXPECT_EQ(journal, std::vector<std::string>{"closed:alive"});
}

// The open still has 9 of its 15 frames to go when the close takes over the same panel's scale.
TEST_F(PopupTransitionTest, ScaleCloseInterruptsAnOpenAndStillEndsInDestruction) {
    popupRef = engine::Ref<engine::GameObject>(popup);
    PopupTransition::ScaleOpen(content);
    StepSeconds(0.1);
    PopupTransition::ScaleClose(*popup, content);
    StepSeconds(0.3);
    EXPECT_FALSE(Alive());
}

TEST_F(PopupTransitionTest, CloseWithoutAPanelDestroysAtTheEndOfTheFrame) {
    popupRef = engine::Ref<engine::GameObject>(popup);
    int closed = 0;
    PopupTransition::ScaleClose(*popup, nullptr, [&] { ++closed; });
    // With no panel to wait for, the callback has already run when ScaleClose returns.
    EXPECT_EQ(closed, 1);
    Step();
    EXPECT_FALSE(Alive());
}

TEST_F(PopupTransitionTest, SlideOpenFadesInAndMovesThePanelToItsPlaceFromWhereTheTemplatePutIt) {
    content->SetAnchoredPosition({-400.f, 20.f});
    // An alpha other than 0 or 1 shows that the open sets its own starting point.
    group->SetAlpha(0.7f);
    PopupTransition::SlideOpen(group, content);
    EXPECT_EQ(group->Alpha(), 0.f);
    StepSeconds(0.1);
    EXPECT_GT(group->Alpha(), 0.f);
    EXPECT_LT(group->Alpha(), 1.f);
    EXPECT_GT(content->AnchoredPosition().x, -400.f);
    EXPECT_LT(content->AnchoredPosition().x, 0.f);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.f);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0.f);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 20.f);  // only x travels
}

TEST_F(PopupTransitionTest, SlideCloseFadesOutAndMovesThePanelOneWidthLeftThenDestroys) {
    popupRef = engine::Ref<engine::GameObject>(popup);
    int closed = 0;
    float endX = 0.f, endAlpha = 1.f;
    PopupTransition::SlideClose(*popup, group, content, [&] {
        ++closed;
        // Read inside the callback because panel and group are gone once that frame ends.
        endX = content->AnchoredPosition().x;
        endAlpha = group->Alpha();
    });
    StepSeconds(0.2);
    EXPECT_TRUE(Alive());
    EXPECT_LT(group->Alpha(), 1.f);
    EXPECT_LT(content->AnchoredPosition().x, 0.f);
    EXPECT_GT(content->AnchoredPosition().x, -400.f);
    // 15 - 12 - 1 = 2 more frames, which stops at frame 14, the last one before landing.
    Step(kFramesToLand - 12 - 1);
    EXPECT_TRUE(Alive());
    EXPECT_EQ(closed, 0);
    // The panel lands exactly one width (400) to the left, faded out, and goes at the end of that frame.
    Step();
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(endX, -400.f);
    EXPECT_FLOAT_EQ(endAlpha, 0.f);
    EXPECT_FALSE(Alive());
}

// Unlike a scale close without a panel, this one still takes time: the popup is alive after 12
// frames and gone by 18.
TEST_F(PopupTransitionTest, SlideCloseWithoutAPanelIsTimedByTheFade) {
    popupRef = engine::Ref<engine::GameObject>(popup);
    PopupTransition::SlideClose(*popup, group, nullptr);
    StepSeconds(0.2);
    EXPECT_TRUE(Alive());
    StepSeconds(0.1);
    EXPECT_FALSE(Alive());
}

}  // namespace
}  // namespace Zorvale::testing
