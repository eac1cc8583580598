// The board's input surface: begin, drag and end from pointer down, drag and up, in world coordinates
// through the main or the configured camera; taps on UI above it never reach it.
#include "game/shell/InputTouchView.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "tests/engine/ui/UiFixture.h"

namespace Zorvale::testing {
namespace {

using engine::Vec2;
using engine::Vec3;
using ::testing::ElementsAre;

// Covers a 720 by 1280 canvas with an invisible InputTouchView, drives the pointer over it and
// collects each event it sends through onTouch. A pointer position in pixels is turned by the
// camera into a point on the plane z = 0, which the tests compare with ExpectNear, while Phases
// gives the event types by name. The last tests cover input that must not arrive: touches that
// belong to a button, removed listeners and a scene without a camera.
constexpr engine::Rect kFull{0.f, 0.f, 720.f, 1280.f};
constexpr Vec2 kCentre{360.f, 640.f};
constexpr float kPixelsPerUnit = 64.f;  // 1280 px for a camera half-height of 10 units

class InputTouchViewTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        mainCamera = engine.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
        canvas = MakeCanvas("CanvasUIMenu");
        engine::GameObject* surface = MakeRect("InputTouch", canvas, kFull);
        // The surface needs an Image for the raycast to hit; alpha 0 hides it without taking it
        // out of hit testing.
        surface->AddComponent<engine::Image>()->SetAlpha(0.f);  // invisible, still a receiver
        view = surface->AddComponent<InputTouchView>();
        view->onTouch.AddListener([this](const TouchEventArgs& e) { touches.push_back(e); });
    }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    std::vector<std::string> Phases() const {
        std::vector<std::string> out;
        for (const auto& t : touches) out.push_back(KLOFramework::KLOHelper::EnumName(t.type));
        return out;
    }
    static void ExpectNear(Vec3 actual, Vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        // Compared exactly, because the location must lie on the board's plane and not at the
        // camera's depth.
        EXPECT_EQ(actual.z, expected.z);
    }

    engine::Camera* mainCamera = nullptr;
    engine::GameObject* canvas = nullptr;
    InputTouchView* view = nullptr;
    std::vector<TouchEventArgs> touches;
};

TEST_F(InputTouchViewTest, TapWithoutMovementGivesBeginThenEndAtTheWorldOrigin) {
    EXPECT_EQ(KLOFramework::Singleton<InputTouchView>::instance(), view);
    Tap(kCentre);
    EXPECT_THAT(Phases(), ElementsAre("Begin", "End"));
    for (const auto& t : touches) {
        EXPECT_EQ(t.sender, view);
        // The screen centre maps to the camera's own position, here the origin.
        ExpectNear(t.location, {0.f, 0.f, 0.f});
    }
}

TEST_F(InputTouchViewTest, DragReportsEachMovedFrameInWorldUnits) {
    Press(kCentre);
    MoveTo({kCentre.x + kPixelsPerUnit, kCentre.y});
    MoveTo({kCentre.x + kPixelsPerUnit, kCentre.y});  // held still: nothing
    // 128 px to the right are 2 units and 192 px down are -3, as y grows upwards on the screen and
    // in the world.
    MoveTo({kCentre.x + 2 * kPixelsPerUnit, kCentre.y - 3 * kPixelsPerUnit});
    // The end comes with the last pointer position and without an extra drag before it.
    Release();
    EXPECT_THAT(Phases(), ElementsAre("Begin", "Drag", "Drag", "End"));
    ExpectNear(touches[1].location, {1.f, 0.f, 0.f});
    ExpectNear(touches[2].location, {2.f, -3.f, 0.f});
    ExpectNear(touches[3].location, {2.f, -3.f, 0.f});
}

TEST_F(InputTouchViewTest, EmptyCameraFieldMeansTheMainCameraAndASetCameraIsUsed) {
    // The view moves with the camera: 64 px right of the centre is one unit from x = 5, which
    // gives 6, and y is the camera's -2. The depth of -10 must not show up in the result.
    mainCamera->transform().SetLocalPosition({5.f, -2.f, -10.f});
    const Vec2 at{kCentre.x + kPixelsPerUnit, kCentre.y};
    Tap(at);
    view->camera = mainCamera;
    Tap(at);
    // Each tap sends a begin and an end, so the taps of this test start at indices 0, 2, 4 and 6.
    ASSERT_EQ(touches.size(), 4u);
    ExpectNear(touches[0].location, {6.f, -2.f, 0.f});
    ExpectNear(touches[2].location, touches[0].location);

    // Another camera, not the main one, zoomed out twice.
    auto* other = engine.CreateGameObject("other")->AddComponent<engine::Camera>();
    // Must not be the main camera, or the fallback after its destruction would have nothing to
    // return to.
    other->SetMain(false);
    // A half-height of 20 shows 40 units on 1280 px, or 32 px per unit, so the same 64 px offset
    // is now 2 units from this camera's origin.
    other->SetOrthographicSize(20.f);
    view->camera = other;
    Tap(at);
    ExpectNear(touches[4].location, {2.f, 0.f, 0.f});

    // Once it is destroyed the main camera is used again.
    engine.DestroyImmediate(&other->gameObject());
    Tap(at);
    ExpectNear(touches[6].location, {6.f, -2.f, 0.f});
}

TEST_F(InputTouchViewTest, TouchesOnUiAboveTheSurfaceNeverReachIt) {
    // Spans x 300 to 420 and y 100 to 220, so the press at (360, 160) lands on it and the tap at
    // (360, 400) lands on the surface.
    engine::GameObject* button = MakeRect("btnCreateFood", canvas, {300.f, 100.f, 120.f, 120.f});
    button->AddComponent<engine::Image>();
    int clicks = 0;
    button->AddComponent<engine::Button>()->onClick().AddListener([&clicks] { ++clicks; });
    Press({360.f, 160.f});
    // The gesture stays with the object that was pressed. The surface gets no begin, drag or end,
    // and the button no click, as the release is not over it.
    MoveTo({360.f, 600.f});  // dragging off the button onto the surface
    Release();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(touches.empty());
    Tap({360.f, 400.f});
    EXPECT_THAT(Phases(), ElementsAre("Begin", "End"));
}

TEST_F(InputTouchViewTest, ListenersGoWithRemoveAllAndWithTheComponent) {
    int other = 0;
    view->onTouch.AddListener([&other](const TouchEventArgs&) { ++other; });
    // Clears the fixture's own listener too, which is why touches stays empty.
    view->RemoveAllListeners();
    Tap(kCentre);
    EXPECT_TRUE(touches.empty());
    EXPECT_EQ(other, 0);

    view->onTouch.AddListener([&other](const TouchEventArgs&) { ++other; });
    // A listener is still attached here; destroying the view must cope with that and clear the
    // singleton.
    engine.DestroyImmediate(&view->gameObject());
    EXPECT_EQ(KLOFramework::Singleton<InputTouchView>::instance(), nullptr);
}

TEST_F(InputTouchViewTest, WithoutAnyCameraTheTouchIsDroppedWithAnError) {
    engine.DestroyImmediate(&mainCamera->gameObject());
    engine::LogCapture capture;
    // Without a camera there is no world position to report, so neither the begin nor the end is
    // sent.
    Tap(kCentre);
    EXPECT_TRUE(touches.empty());
    EXPECT_TRUE(capture.ContainsError("InputTouchView has no camera"));
}

}  // namespace
}  // namespace Zorvale::testing
