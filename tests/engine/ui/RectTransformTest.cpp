// Anchor, pivot and size maths, and how rects follow transforms and layout changes.
#include "engine/ui/RectTransform.h"

#include "tests/engine/ui/UiFixture.h"

using engine::Rect;
using engine::Vec2;

namespace uitest {
namespace {

// Compares the four fields separately with a small absolute tolerance, since layout goes through
// float arithmetic. The checks are non-fatal, so one bad rect reports each wrong field and the
// test carries on.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// The member initialisers run in declaration order and each needs the one before it: the canvas
// parents the panel, and the panel receives the rect. Keep that order when adding members.
class RectTransformTest : public UiFixture {
protected:
    engine::GameObject* canvas = MakeCanvas("canvas");
    // A 400 x 200 panel in the middle of the screen: (160, 540) to (560, 740).
    engine::GameObject* panel = engine.CreateGameObject("panel", &canvas->transform());
    engine::RectTransform* panelRect = panel->AddComponent<engine::RectTransform>();

    // Only the size is set. Default centre anchors and pivot put the middle at (360, 640), so the
    // left edge is 360 - 200 = 160 and the bottom 640 - 100 = 540.
    void SetUp() override { panelRect->SetSizeDelta({400.f, 200.f}); }

    // Each call adds another object under the panel and leaves earlier ones in place, so a test
    // may hold several children at once.
    engine::RectTransform* Child() {
        return engine.CreateGameObject("child", &panel->transform())->AddComponent<engine::RectTransform>();
    }
};

// A taller or wider screen: the root canvas grows about the safe area's centre, a row anchored to an edge
// moves with that edge, a centred panel stays where it was (in the safe area), a stretched one fills the
// new screen; and back again, with nothing drifting.
TEST_F(RectTransformTest, RootCanvasFollowsTheScreenAndItsRectsKeepTheirAnchors) {
    auto* top = engine.CreateGameObject("top", &canvas->transform())->AddComponent<engine::RectTransform>();
    // Stretched across the width and hung from the top edge: the top lies at 1280 - 10 = 1270, and
    // the height of 100 puts the bottom at 1170.
    top->Set({0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -10.f}, {0.f, 100.f});
    auto* bottomLeft = engine.CreateGameObject("corner", &canvas->transform())->AddComponent<engine::RectTransform>();
    bottomLeft->Set({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {20.f, 30.f}, {50.f, 50.f});
    auto* cover = engine.CreateGameObject("cover", &canvas->transform())->AddComponent<engine::RectTransform>();
    cover->Stretch();
    auto* inTop = engine.CreateGameObject("inTop", &top->gameObject().transform())->AddComponent<engine::RectTransform>();
    // Anchored to the right middle of the top row rather than to the canvas, so it moves only if a
    // screen change is passed down through two levels.
    inTop->Set({1.f, 0.5f}, {1.f, 0.5f}, {1.f, 0.5f}, {-8.f, 0.f}, {40.f, 40.f});

    ExpectRect(top->GetWorldRect(), {0.f, 1170.f, 720.f, 100.f});
    // The 280 extra pixels of height split evenly, so the canvas spans y -140 to 1420. The top row
    // lands at 1420 - 10 - 100 = 1310 and the corner at -140 + 30 = -110.
    engine.SetScreen(engine::Screen::OfSize(720.f, 1560.f));
    // The child space is measured from the canvas's own centre, hence the negative origin, while
    // the world rects below are in screen pixels.
    ExpectRect(engine::RectTransform::ChildSpaceOf(*canvas), {-360.f, -780.f, 720.f, 1560.f});
    EXPECT_EQ(canvas->transform().Position(), engine::Vec3(360.f, 640.f, 0.f));
    ExpectRect(top->GetWorldRect(), {0.f, 1310.f, 720.f, 100.f});
    ExpectRect(inTop->GetWorldRect(), {672.f, 1340.f, 40.f, 40.f});
    ExpectRect(bottomLeft->GetWorldRect(), {20.f, -110.f, 50.f, 50.f});
    ExpectRect(cover->GetWorldRect(), {0.f, -140.f, 720.f, 1560.f});
    ExpectRect(panelRect->GetWorldRect(), {160.f, 540.f, 400.f, 200.f});

    // Now the width grows by 240, giving x from -120 to 840. The nested rect ends 8 short of the
    // right edge: 840 - 8 - 40 = 792.
    engine.SetScreen(engine::Screen::OfSize(960.f, 1280.f));
    ExpectRect(top->GetWorldRect(), {-120.f, 1170.f, 960.f, 100.f});
    ExpectRect(inTop->GetWorldRect(), {792.f, 1200.f, 40.f, 40.f});
    ExpectRect(bottomLeft->GetWorldRect(), {-100.f, 30.f, 50.f, 50.f});
    ExpectRect(panelRect->GetWorldRect(), {160.f, 540.f, 400.f, 200.f});

    // A default screen must bring back the starting figures exactly enough to show that repeated
    // resizing accumulates no error.
    engine.SetScreen(engine::Screen());
    ExpectRect(top->GetWorldRect(), {0.f, 1170.f, 720.f, 100.f});
    ExpectRect(bottomLeft->GetWorldRect(), {20.f, 30.f, 50.f, 50.f});
    ExpectRect(cover->GetWorldRect(), {0.f, 0.f, 720.f, 1280.f});
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreenAndSitsAtItsCentre) {
    ExpectRect(engine::RectTransform::ChildSpaceOf(*canvas), {-360.f, -640.f, 720.f, 1280.f});
    EXPECT_EQ(canvas->transform().Position(), engine::Vec3(360.f, 640.f, 0.f));
    // The rect is added after the panel was laid out under the bare canvas; the panel must not
    // shift when its parent gains one.
    auto* rt = canvas->AddComponent<engine::RectTransform>();
    ExpectRect(rt->GetWorldRect(), {0.f, 0.f, 720.f, 1280.f});
    ExpectRect(panelRect->GetWorldRect(), {160.f, 540.f, 400.f, 200.f});
}

// The size delta is added to the span between the anchors, and the anchored position offsets the
// pivot from its reference point in that span. The expected rect is in screen pixels.
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect expected;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheWorldRect) {
    const AnchorCase cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {100.f, 50.f}, {310.f, 615.f, 100.f, 50.f}},
        {"bottom-left corner", {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {10.f, 20.f}, {100.f, 50.f},
         {170.f, 560.f, 100.f, 50.f}},
        {"top-right corner", {1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {-10.f, -10.f}, {50.f, 50.f},
         {500.f, 680.f, 50.f, 50.f}},
        {"stretched with margins", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-20.f, -20.f},
         {170.f, 550.f, 380.f, 180.f}},
        {"stretched and offset", {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {5.f, 5.f}, {0.f, 0.f},
         {165.f, 545.f, 400.f, 200.f}},
        {"horizontal band", {0.f, 0.5f}, {1.f, 0.5f}, {0.5f, 0.5f}, {0.f, 30.f}, {0.f, 40.f},
         {160.f, 650.f, 400.f, 40.f}},
        {"pivot top-left at centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 1.f}, {0.f, 0.f}, {100.f, 50.f},
         {360.f, 590.f, 100.f, 50.f}},
        {"split anchors, pivot right", {0.25f, 0.f}, {0.75f, 1.f}, {1.f, 0.5f}, {0.f, 0.f}, {0.f, 0.f},
         {260.f, 540.f, 200.f, 200.f}},
    };
    // For the split anchors, a quarter to three quarters of the 400 wide panel is x 260 to 460.
    // The zero delta keeps the width at 200, and the right pivot sits at 460, so the rect starts
    // at 260.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt = Child();
        rt->Set(c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
        ExpectRect(rt->GetWorldRect(), c.expected);
        // Reads the anchored position back after layout, so placing the transform must not alter
        // the value that was set.
        EXPECT_NEAR(rt->AnchoredPosition().x, c.anchored.x, 1e-3f);
        EXPECT_NEAR(rt->AnchoredPosition().y, c.anchored.y, 1e-3f);
        // The transform's world position is the pivot in screen pixels.
        Vec2 pivotAt{c.expected.x + c.pivot.x * c.expected.width, c.expected.y + c.pivot.y * c.expected.height};
        EXPECT_NEAR(rt->ScreenPosition().x, pivotAt.x, 1e-3f);
        EXPECT_NEAR(rt->ScreenPosition().y, pivotAt.y, 1e-3f);
    }
}

TEST_F(RectTransformTest, AFreshRectSitsCentredOnItsParent) {
    auto* rt = Child();
    EXPECT_EQ(rt->AnchoredPosition(), Vec2(0.f, 0.f));
    ExpectRect(rt->GetWorldRect(), {310.f, 590.f, 100.f, 100.f});
    // Changing anchors and pivot keeps the anchored position.
    rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    // The anchor change alone would put the centre on the panel's corner; moving the pivot as well
    // puts the rect's own bottom-left there, at (160, 540).
    rt->SetPivot({0.f, 0.f});
    EXPECT_EQ(rt->AnchoredPosition(), Vec2(0.f, 0.f));
    ExpectRect(rt->GetWorldRect(), {160.f, 540.f, 100.f, 100.f});
}

TEST_F(RectTransformTest, TransformMovesAndScreenPositionsMoveTheRect) {
    auto* rt = Child();
    rt->SetSizeDelta({40.f, 40.f});
    rt->SetScreenPosition({100.f, 1000.f});  // e.g. the screen point of a world object
    ExpectRect(rt->GetWorldRect(), {80.f, 980.f, 40.f, 40.f});
    // The anchored position is relative to the anchor at the panel's centre, x = 360, so a screen
    // x of 100 reads back as -260.
    EXPECT_NEAR(rt->AnchoredPosition().x, 100.f - 360.f, 1e-3f);
    // A tween on the local position moves the rect as much.
    auto p = rt->transform().LocalPosition();
    // Nothing above the child is scaled, so 10 local units are 10 screen pixels and the left edge
    // goes from 80 to 90.
    rt->transform().SetLocalPosition({p.x + 10.f, p.y, p.z});
    ExpectRect(rt->GetWorldRect(), {90.f, 980.f, 40.f, 40.f});
    // Moving the parent carries the child.
    panelRect->SetAnchoredPosition({0.f, -100.f});
    ExpectRect(rt->GetWorldRect(), {90.f, 880.f, 40.f, 40.f});
}

TEST_F(RectTransformTest, ScaleAndRotationShapeTheWorldRect) {
    auto* rt = Child();
    rt->SetSizeDelta({100.f, 50.f});
    // Scaling works about the panel's pivot at (360, 640), where the child is also centred, so it
    // doubles to 200 x 100 around that point.
    panel->transform().SetLocalScale({2.f, 2.f, 1.f});
    ExpectRect(rt->GetWorldRect(), {260.f, 590.f, 200.f, 100.f});
    // Undo the scale so that the rotation is measured alone.
    panel->transform().SetLocalScale({1.f, 1.f, 1.f});
    rt->transform().SetLocalEulerAngles({0.f, 0.f, 90.f});  // the bounding box turns on its side
    ExpectRect(rt->GetWorldRect(), {335.f, 590.f, 50.f, 100.f});
}

TEST_F(RectTransformTest, ResizingAParentKeepsChildrenOnTheirAnchors) {
    auto* corner = Child();
    corner->Set({1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {-10.f, -10.f}, {20.f, 20.f});
    auto* fill = Child();
    fill->Stretch();
    auto* grandchild = engine.CreateGameObject("grandchild", &fill->transform())->AddComponent<engine::RectTransform>();
    // Sits under the stretched child, so it reaches its new place only if the resize is passed on
    // beyond direct children.
    grandchild->Set({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {4.f, 4.f}, {10.f, 10.f});

    // The panel grows about its centre pivot, so its top-right corner becomes (660, 790) and the
    // corner child starts at 660 - 10 - 20 = 630.
    panelRect->SetSizeDelta({600.f, 300.f});  // now (60, 490) to (660, 790)
    ExpectRect(corner->GetWorldRect(), {630.f, 760.f, 20.f, 20.f});
    ExpectRect(fill->GetWorldRect(), {60.f, 490.f, 600.f, 300.f});
    ExpectRect(grandchild->GetWorldRect(), {64.f, 494.f, 10.f, 10.f});

    // With the anchor still at the canvas centre, the bottom-left corner now lies at (360, 640)
    // and the top-right at (960, 940).
    panelRect->SetPivot({0.f, 0.f});  // the panel moves, keeping its anchored position; children follow
    ExpectRect(panelRect->GetWorldRect(), {360.f, 640.f, 600.f, 300.f});
    ExpectRect(corner->GetWorldRect(), {930.f, 910.f, 20.f, 20.f});
    ExpectRect(grandchild->GetWorldRect(), {364.f, 644.f, 10.f, 10.f});
}

TEST_F(RectTransformTest, PlainParentsAndRootsHaveDefinedSpaces) {
    // Under a parent without a rect the anchors collapse onto the parent's origin.
    auto* plain = engine.CreateGameObject("plain", &canvas->transform());
    auto* rt = engine.CreateGameObject("x", &plain->transform())->AddComponent<engine::RectTransform>();
    // Stretching across a space of no size adds nothing, so the default 100 x 100 delta is the
    // whole size, centred on the parent's origin at (360, 640).
    rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    ExpectRect(rt->GetWorldRect(), {310.f, 590.f, 100.f, 100.f});
    // A root rect without a canvas is laid out in the screen with its origin bottom-left.
    auto* root = engine.CreateGameObject("root")->AddComponent<engine::RectTransform>();
    root->Stretch();
    ExpectRect(root->GetWorldRect(), {0.f, 0.f, 720.f, 1280.f});
    // An object that already has a rect gets that same component back, not a second one.
    EXPECT_EQ(engine::RectTransform::Ensure(root->gameObject()), root);
}

TEST_F(RectTransformTest, RootCanvasIsPinnedBackToTheScreen) {
    canvas->transform().SetPosition({0.f, 0.f, 0.f});
    // The position is checked after a frame has run, and the panel must come back along with the
    // canvas.
    Frame();
    EXPECT_EQ(canvas->transform().Position(), engine::Vec3(360.f, 640.f, 0.f));
    ExpectRect(panelRect->GetWorldRect(), {160.f, 540.f, 400.f, 200.f});
}

}  // namespace
}  // namespace uitest
