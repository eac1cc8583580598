// Scroll views: dragging, clamping, stopping and inertia on the game's own steps.
#include "engine/ui/ScrollRect.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/FakeGraphics.h"
#include "tests/engine/ui/UiFixture.h"

using engine::ScrollRect;

namespace uitest {
namespace {

class ScrollRectTest : public UiFixture {
protected:
    engine::GameObject* canvas = MakeCanvas("canvas");
    // A 400 px viewport from x = 100; the content is 1000 px wide, left-aligned to start.
    engine::GameObject* view = MakeRect("scroll", canvas, {100.f, 300.f, 400.f, 200.f});
    engine::GameObject* contentGo = MakeRect("content", view, {100.f, 300.f, 1000.f, 200.f});
    engine::RectTransform* content = contentGo->GetComponent<engine::RectTransform>();
    ScrollRect* scroll = nullptr;

    void SetUp() override {
        view->AddComponent<engine::Image>();  // the drag surface
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetContent(content);
    }
    float Left() const { return content->GetWorldRect().x; }
    void Drag(float dx, int steps) {
        Press({300.f, 400.f});
        for (int i = 1; i <= steps; ++i) MoveTo({300.f + dx * i / steps, 400.f});
    }
};

TEST_F(ScrollRectTest, DragMovesTheContentHorizontallyOnly) {
    scroll->SetInertia(false);
    Drag(-120.f, 3);
    Release();
    EXPECT_FLOAT_EQ(Left(), -20.f);
    EXPECT_FLOAT_EQ(content->GetWorldRect().y, 300.f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 120.f / 600.f, 1e-5f);
}

TEST_F(ScrollRectTest, ContentIsClampedToTheViewport) {
    Drag(150.f, 2);  // past the left edge
    EXPECT_FLOAT_EQ(Left(), 100.f);
    Release();
    Drag(-2000.f, 4);  // past the right edge: the right edges meet
    EXPECT_FLOAT_EQ(content->GetWorldRect().xMax(), 500.f);
    Release();
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1.f);
    // Content narrower than the viewport sits at the left.
    content->SetSizeDelta({300.f, 200.f});
    Frame();
    EXPECT_FLOAT_EQ(Left(), 100.f);
}

TEST_F(ScrollRectTest, InertiaGlidesOnGameStepsAndStopMovementEndsIt) {
    Drag(-60.f, 6);  // 10 px a frame
    Release();
    float atRelease = Left();
    EXPECT_LT(scroll->Velocity().x, 0.f);
    Frame();
    Frame();
    float gliding = Left();
    EXPECT_LT(gliding, atRelease);
    scroll->StopMovement();
    Frame();
    EXPECT_FLOAT_EQ(Left(), gliding);
    EXPECT_EQ(scroll->Velocity().x, 0.f);
    // The glide decays to a stop on its own too.
    Drag(-30.f, 3);
    Release();
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(scroll->Velocity().x, 0.f);
    // Without inertia the content stops at release.
    scroll->SetInertia(false);
    Drag(-30.f, 3);
    Release();
    float stopped = Left();
    Frame();
    EXPECT_FLOAT_EQ(Left(), stopped);
}

TEST_F(ScrollRectTest, ViewportClipsTheContent) {
    EXPECT_NE(view->GetComponent<engine::RectMask>(), nullptr);
    contentGo->AddComponent<engine::Image>();
    FakeGraphics g;
    ui.Draw(g);
    ASSERT_GE(g.calls.size(), 2u);
    EXPECT_EQ(g.calls[0].kind, FakeGraphics::Kind::PushClip);
    EXPECT_EQ(g.calls[0].dst, engine::Rect(100.f, 300.f, 400.f, 200.f));
    EXPECT_EQ(g.calls.back().kind, FakeGraphics::Kind::PopClip);
}

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContent) {
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(Left(), 100.f - 300.f);
    scroll->SetHorizontalNormalizedPosition(2.f);
    EXPECT_FLOAT_EQ(content->GetWorldRect().xMax(), 500.f);
}

// A row of buttons inside the scroll view, as the stage map has: the finger that lands on a button and
// moves scrolls the row and clicks nothing; one that lands and lifts clicks that button only.
TEST_F(ScrollRectTest, ADragThatStartsOnAButtonScrollsAndATapClicksIt) {
    scroll->SetInertia(false);
    int clicks = 0;
    engine::GameObject* buttonGo = MakeRect("button", contentGo, {250.f, 350.f, 100.f, 100.f});
    buttonGo->AddComponent<engine::Image>();
    auto* button = buttonGo->AddComponent<engine::Button>();
    button->onClick().AddListener([&clicks] { ++clicks; });

    Drag(-120.f, 4);  // from (300, 400), on the button
    EXPECT_TRUE(scroll->IsDragging());
    Release();
    EXPECT_FLOAT_EQ(Left(), -20.f);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());

    // The button moved with the row: a tap where it now stands clicks it, and scrolls nothing.
    Tap({180.f, 400.f});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(Left(), -20.f);

    // A locked (not interactable) button still passes its drag on to the row.
    button->SetInteractable(false);
    Drag(60.f, 3);
    Release();
    EXPECT_FLOAT_EQ(Left(), 40.f);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
