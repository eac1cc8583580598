// Pointer routing: topmost receiver, event sequences, canvas groups, sorting, bubbling; and canvas drawing.
#include "engine/ui/UiSystem.h"

#include <gmock/gmock.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/FakeGraphics.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Rect;
using engine::Vec2;
using ::testing::ElementsAre;

namespace uitest {
namespace {

// Plays pointer gestures into a UiSystem and checks which object it picks and which events arrive,
// then checks what Draw sends to a FakeGraphics. Each test starts with a canvas of order 0 holding
// one full-screen receiver, so a tap that misses or passes through what the test adds lands there
// and shows up in the journal. Buttons have no recorder and report through a click counter, so the
// counter and the journal together tell where a tap went.
constexpr Rect kFull{0.f, 0.f, 720.f, 1280.f};
constexpr Rect kButtonRect{300.f, 600.f, 120.f, 80.f};
// The button's centre: 300 + 120 / 2 = 360 and 600 + 80 / 2 = 640.
constexpr Vec2 kOnButton{360.f, 640.f};

class UiSystemTest : public UiFixture {
protected:
    // Initialised before receiver, which is parented to it; both use the engine that the base
    // class has already built.
    engine::GameObject* canvas = MakeCanvas("canvas");
    engine::GameObject* receiver = MakeReceiver("receiver", canvas, kFull);

    // The listener keeps a reference to clicks, so the counter must outlive the last tap. With no
    // parent given, the button becomes a later sibling of receiver and therefore lies above it.
    engine::GameObject* MakeButton(int& clicks, engine::GameObject* parent = nullptr) {
        auto* go = MakeRect("button", parent ? parent : canvas, kButtonRect);
        go->AddComponent<engine::Image>();
        go->AddComponent<engine::Button>()->onClick().AddListener([&clicks] { ++clicks; });
        return go;
    }
};

TEST_F(UiSystemTest, TapOnButtonOverFullScreenReceiverClicksOnlyTheButton) {
    int clicks = 0;
    MakeButton(clicks);
    Tap(kOnButton);
    EXPECT_EQ(clicks, 1);
    // The receiver lies behind the button as a sibling, not an ancestor, so the button's events do
    // not bubble to it.
    EXPECT_TRUE(journal.lines.empty());
    // Beside the button the receiver gets the whole tap.
    Tap({100.f, 100.f});
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(journal.lines, ElementsAre("receiver.Down", "receiver.Up", "receiver.Click"));
}

TEST_F(UiSystemTest, DragOnReceiverDeliversBeginDragPerMovedFrameAndEnd) {
    Press({100.f, 100.f});
    MoveTo({120.f, 100.f});
    MoveTo({140.f, 105.f});
    MoveTo({140.f, 105.f});  // held still: no drag this frame
    MoveTo({160.f, 110.f});
    Release();
    // Four MoveTo calls, one of them without movement, give three Drags; BeginDrag shares the
    // first moving frame with the first Drag.
    EXPECT_THAT(journal.lines, ElementsAre("receiver.Down", "receiver.BeginDrag", "receiver.Drag", "receiver.Drag",
                                           "receiver.Drag", "receiver.Up", "receiver.EndDrag"));
    // The deltas are the per-frame moves; the press position is carried throughout.
    EXPECT_EQ(journal.data[2].delta, Vec2(20.f, 0.f));
    // Index 3 is the second Drag: (140, 105) - (120, 100) = (20, 5). The still frame that follows
    // does not disturb the next delta, (160, 110) - (140, 105).
    EXPECT_EQ(journal.data[3].delta, Vec2(20.f, 5.f));
    EXPECT_EQ(journal.data[4].delta, Vec2(20.f, 5.f));
    EXPECT_EQ(journal.data[4].position, Vec2(160.f, 110.f));
    for (auto& d : journal.data) EXPECT_EQ(d.pressPosition, Vec2(100.f, 100.f));
    EXPECT_EQ(journal.data[0].pointerPress, receiver);
}

TEST_F(UiSystemTest, TapWithoutMovementGivesNoDrag) {
    Press({50.f, 50.f});
    // The same position leaves movedThisFrame false, so no drag begins however long the press is
    // held.
    MoveTo({50.f, 50.f});
    MoveTo({50.f, 50.f});
    Release();
    EXPECT_THAT(journal.lines, ElementsAre("receiver.Down", "receiver.Up", "receiver.Click"));
}

TEST_F(UiSystemTest, SmallJitterDragsButStillClicksWhileLargeMoveCancelsTheClick) {
    Press({50.f, 50.f});
    // The move is (6, 4), about 7.2 units from the press point.
    MoveTo({56.f, 54.f});  // under the slop
    Release();
    // Starting a drag does not cancel the click by itself; the click arrives between Up and
    // EndDrag.
    EXPECT_THAT(journal.lines, ElementsAre("receiver.Down", "receiver.BeginDrag", "receiver.Drag", "receiver.Up",
                                           "receiver.Click", "receiver.EndDrag"));
    // Only the names are cleared. Data keeps the earlier events, so the two no longer share
    // indexes from here on.
    journal.lines.clear();
    Press({50.f, 50.f});
    MoveTo({80.f, 50.f});
    MoveTo({50.f, 50.f});  // back over the press point: the click stays cancelled
    Release();
    // The pointer ends exactly on the press point, so the 30-unit excursion has to be remembered
    // during the press; the release position alone would not reveal it.
    EXPECT_EQ(Count("receiver.Click"), 0);
    EXPECT_EQ(Count("receiver.Up"), 1);
}

TEST_F(UiSystemTest, ClickNeedsPressAndReleaseOnTheSameObject) {
    int clicks = 0;
    engine::GameObject* button = MakeButton(clicks);
    // Pressed near the button's top edge, released just above it: within the slop, but off the button.
    auto& p = engine.pointer();
    // The button spans y 600 to 680, so 675 is on it and 684 is 4 units above it, 9 units from the
    // press.
    Press({360.f, 675.f});
    EXPECT_TRUE(button->GetComponent<engine::Button>()->IsPressed());
    // Written directly instead of through MoveTo, so no moving frame comes between and the release
    // frame is the first to see the new position.
    p.position = {360.f, 684.f};
    Release();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->GetComponent<engine::Button>()->IsPressed());  // the up still reached it
    EXPECT_EQ(Count("receiver.Click"), 0);
    // Pressed on the receiver, released on the button.
    Press({360.f, 684.f});
    p.position = {360.f, 675.f};
    Release();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Count("receiver.Click"), 0);
    // This one Up belongs to the second press. The first release also happened over the receiver,
    // but its Up went to the button that had been pressed.
    EXPECT_EQ(Count("receiver.Up"), 1);
}

TEST_F(UiSystemTest, PressAndReleaseInOneFrameIsATap) {
    int clicks = 0;
    MakeButton(clicks);
    auto& p = engine.pointer();
    p.position = kOnButton;
    // Press and Release each tick a frame, so they cannot put both flags into one; the state is
    // set by hand, with isDown already false when the tick runs.
    p.pressedThisFrame = p.releasedThisFrame = true;
    p.isDown = false;
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiSystemTest, NonInteractableButtonDoesNotClickAndStillCatchesTheTap) {
    int clicks = 0;
    MakeButton(clicks)->GetComponent<engine::Button>()->SetInteractable(false);
    Tap(kOnButton);
    EXPECT_EQ(clicks, 0);
    // The button's Image is still hit, so the tap stops there and does not fall through to the
    // receiver.
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(UiSystemTest, CanvasGroupFlagsDecideWhetherTapsPassOrClick) {
    int clicks = 0;
    auto* panel = MakeRect("panel", canvas, kFull);
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    MakeButton(clicks, panel);

    // The flag on the panel covers the button inside it, so the ray goes past both to the
    // receiver.
    group->SetBlocksRaycasts(false);  // the panel is see-through to taps
    Tap(kOnButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Count("receiver.Click"), 1);
    EXPECT_EQ(ui.RaycastTopmost(kOnButton), receiver);

    group->SetBlocksRaycasts(true);
    // Unlike the case above, the button is still the hit, which is why the receiver stays silent
    // as well.
    group->SetInteractable(false);  // catches the tap, delivers nothing
    journal.lines.clear();
    Tap(kOnButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(journal.lines.empty());

    group->SetInteractable(true);
    Tap(kOnButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiSystemTest, NestedGroupCanIgnoreItsParentsBlocking) {
    int clicks = 0;
    auto* outer = MakeRect("outer", canvas, kFull);
    // This first tap shows the outer flag reaching through inner, which has no group yet, down to
    // the button.
    outer->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
    auto* inner = MakeRect("inner", outer, kFull);
    MakeButton(clicks, inner);
    Tap(kOnButton);
    EXPECT_EQ(clicks, 0);
    // Now only the inner group's own flags count, and a new group blocks raycasts by default.
    inner->AddComponent<engine::CanvasGroup>()->SetIgnoreParentGroups(true);
    Tap(kOnButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiSystemTest, SortingOrderDecidesTheTopmostCanvas) {
    // "low" is later in the hierarchy but a lower order; "high" wins.
    auto* high = MakeCanvas("high", 5);
    auto* highReceiver = MakeReceiver("highReceiver", high, kFull);
    auto* low = MakeCanvas("low", 1);
    MakeReceiver("lowReceiver", low, kFull);
    EXPECT_EQ(ui.RaycastTopmost({10.f, 10.f}), highReceiver);
    // Equal orders: the later canvas is on top.
    low->GetComponent<engine::Canvas>()->SetSortingOrder(5);
    // With both at 5, hierarchy order breaks the tie, and low was created after high.
    EXPECT_EQ(ui.RaycastTopmost({10.f, 10.f})->Name(), "lowReceiver");
    // A nested canvas with override rises with its own order above both.
    auto* nested = MakeCanvas("nested", 9, &canvas->transform());
    auto* nestedReceiver = MakeReceiver("nestedReceiver", nested, kFull);
    EXPECT_EQ(ui.RaycastTopmost({10.f, 10.f}), nestedReceiver);
    // Without override it belongs to its parent canvas (order 0) again.
    nested->GetComponent<engine::Canvas>()->SetOverrideSorting(false);
    // Back at order 0 the nested canvas falls below the two canvases of order 5, so the earlier
    // winner returns.
    EXPECT_EQ(ui.RaycastTopmost({10.f, 10.f})->Name(), "lowReceiver");
    // Confirms that events go to the same object that the raycast query reports.
    Tap({10.f, 10.f});
    EXPECT_EQ(Count("lowReceiver.Click"), 1);
    EXPECT_EQ(Count("nestedReceiver.Click"), 0);
}

TEST_F(UiSystemTest, LaterSiblingsAndChildrenAreOnTop) {
    auto* a = MakeReceiver("a", canvas, {0.f, 0.f, 200.f, 200.f});
    auto* b = MakeReceiver("b", canvas, {100.f, 0.f, 200.f, 200.f});
    // a covers x 0 to 200 and b covers 100 to 300, so x = 150 lies in both and the later sibling
    // wins.
    EXPECT_EQ(ui.RaycastTopmost({150.f, 50.f}), b);
    auto* child = MakeReceiver("child", a, {0.f, 0.f, 50.f, 50.f});
    EXPECT_EQ(ui.RaycastTopmost({25.f, 25.f}), child);
    b->transform().SetAsFirstSibling();  // now below the full-screen receiver
    // At x = 250 only b and the receiver overlap, so this shows the new sibling order at work.
    EXPECT_EQ(ui.RaycastTopmost({250.f, 50.f}), receiver);
}

TEST_F(UiSystemTest, HandlersBubbleFromTheHitToTheNearestAncestorThatHasOne) {
    auto* parent = MakeRect("parent", canvas, {0.f, 0.f, 300.f, 300.f});
    // The parent has a handler but no Image, so it can be reached only by bubbling up from the
    // icon.
    parent->AddComponent<PointerRecorder>(journal);
    auto* icon = MakeRect("icon", parent, {10.f, 10.f, 50.f, 50.f});
    icon->AddComponent<engine::Image>();  // no handler of its own
    Tap({20.f, 20.f});
    EXPECT_THAT(journal.lines, ElementsAre("parent.Down", "parent.Up", "parent.Click"));
    // The event data names the object that was hit, even though an ancestor handles the event.
    EXPECT_EQ(journal.data[0].pointerCurrentRaycast, icon);
}

TEST_F(UiSystemTest, RaycastSkipsNonTargetsInactiveObjectsAndMaskedChildren) {
    auto* label = MakeRect("label", canvas, {0.f, 0.f, 100.f, 100.f});
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("hi");
    // A Text is a raycast target by default, just as an Image is.
    EXPECT_EQ(ui.RaycastTopmost({50.f, 50.f}), label);
    text->SetRaycastTarget(false);
    EXPECT_EQ(ui.RaycastTopmost({50.f, 50.f}), receiver);

    auto* cover = MakeReceiver("cover", canvas, {0.f, 0.f, 100.f, 100.f});
    cover->SetActive(false);
    // The label beneath is no longer a target either, so the next hit down is the full-screen
    // receiver.
    EXPECT_EQ(ui.RaycastTopmost({50.f, 50.f}), receiver);

    auto* viewport = MakeRect("viewport", canvas, {0.f, 0.f, 100.f, 100.f});
    viewport->AddComponent<engine::RectMask>();
    auto* inside = MakeReceiver("inside", viewport, {0.f, 0.f, 300.f, 100.f});
    EXPECT_EQ(ui.RaycastTopmost({50.f, 50.f}), inside);
    // x = 200 is inside the child's 300-wide rect but outside the mask, which ends at 100.
    EXPECT_EQ(ui.RaycastTopmost({200.f, 50.f}), receiver);  // clipped away there
}

TEST_F(UiSystemTest, PointerOverUiFollowsTheHitAndAPressThatBeganOnUi) {
    // Left active, the full-screen receiver would put the pointer over UI everywhere.
    receiver->SetActive(false);
    int clicks = 0;
    MakeButton(clicks);
    MoveTo({10.f, 10.f});
    EXPECT_FALSE(ui.IsPointerOverUi());
    MoveTo(kOnButton);
    EXPECT_TRUE(ui.IsPointerOverUi());
    Press(kOnButton);
    MoveTo({10.f, 10.f});  // dragged off the button, still held
    // Nothing lies under the pointer here; the press that began on the button keeps the answer
    // true.
    EXPECT_TRUE(ui.IsPointerOverUi());
    Release();
    // Once the press ends, only the hit at the current position counts, and there is none at (10,
    // 10).
    EXPECT_FALSE(ui.IsPointerOverUi());
    // A press that begins off the UI does not claim the pointer.
    Press({10.f, 10.f});
    EXPECT_FALSE(ui.IsPointerOverUi());
    Release();
}

TEST_F(UiSystemTest, ReceiverDestroyedDuringADragGetsNoMoreEvents) {
    Press({100.f, 100.f});
    MoveTo({130.f, 100.f});
    // Destroyed between frames while the press is held, so the following frames must cope with a
    // target that is gone: no further Drag, no Up and no EndDrag.
    engine.DestroyImmediate(receiver);
    MoveTo({160.f, 100.f});
    Release();
    EXPECT_THAT(journal.lines, ElementsAre("receiver.Down", "receiver.BeginDrag", "receiver.Drag"));
}

TEST_F(UiSystemTest, DrawOrderFollowsCanvasOrderThenHierarchyWithGroupAlpha) {
    receiver->GetComponent<engine::Image>()->SetColor(engine::Color(1.f, 0.f, 0.f, 1.f));
    auto* over = MakeCanvas("over", 3);
    auto* top = MakeRect("top", over, {0.f, 0.f, 10.f, 10.f});
    top->AddComponent<engine::Image>();
    auto* group = top->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.5f);
    auto* topChild = MakeRect("topChild", top, {0.f, 0.f, 5.f, 5.f});
    topChild->AddComponent<engine::Image>()->SetAlpha(0.5f);
    auto* hidden = MakeRect("hidden", canvas, {0.f, 0.f, 10.f, 10.f});
    hidden->AddComponent<engine::Image>();
    hidden->SetActive(false);
    // Defined later in the hierarchy but on a lower order: drawn first.
    auto* under = MakeCanvas("under", -1);
    MakeRect("bottom", under, {0.f, 0.f, 20.f, 20.f})->AddComponent<engine::Image>();

    FakeGraphics g;
    ui.Draw(g);
    auto fills = g.Of(FakeGraphics::Kind::Fill);
    // In draw order: bottom at canvas order -1, the receiver at 0, then top and its child at 3.
    // The inactive object adds no fill.
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0].dst, Rect(0.f, 0.f, 20.f, 20.f));
    EXPECT_EQ(fills[1].dst, kFull);
    EXPECT_EQ(fills[1].color, engine::Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(fills[2].dst, Rect(0.f, 0.f, 10.f, 10.f));
    // The group also applies to the Image on its own object, and the child multiplies it by its
    // own alpha: 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(fills[2].color.a, 0.5f);
    EXPECT_FLOAT_EQ(fills[3].color.a, 0.25f);
}

TEST_F(UiSystemTest, MaskClipsItsSubtreeDrawing) {
    auto* viewport = MakeRect("viewport", canvas, {10.f, 10.f, 100.f, 100.f});
    viewport->AddComponent<engine::RectMask>();
    MakeRect("item", viewport, {0.f, 0.f, 300.f, 50.f})->AddComponent<engine::Image>();
    FakeGraphics g;
    ui.Draw(g);
    // Call 0 is the receiver's fill, outside the clip. The viewport has no Image, so between push
    // and pop there is just the item's fill.
    ASSERT_EQ(g.calls.size(), 4u);
    EXPECT_EQ(g.calls[1].kind, FakeGraphics::Kind::PushClip);
    EXPECT_EQ(g.calls[1].dst, Rect(10.f, 10.f, 100.f, 100.f));
    EXPECT_EQ(g.calls[2].kind, FakeGraphics::Kind::Fill);
    EXPECT_EQ(g.calls[3].kind, FakeGraphics::Kind::PopClip);
}

}  // namespace
}  // namespace uitest
