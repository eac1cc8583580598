// The main camera's projection: screen centre is the camera's position, 64 px per unit, round trips.
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Compares within a thousandth, as projecting through floats rounds. The checks are not fatal, so
// one call can report all three components.
void ExpectVec(Vec3 seen, Vec3 want) {
    EXPECT_NEAR(seen.x, want.x, 1e-3f);
    EXPECT_NEAR(seen.y, want.y, 1e-3f);
    EXPECT_NEAR(seen.z, want.z, 1e-3f);
}

TEST(CameraProjection, ScreenCentreIsTheWorldOriginAndOneUnitIs64Pixels) {
    Engine e;
    auto* cam = e.CreateGameObject("Main Camera")->AddComponent<Camera>();
    // The scale is the safe area's height over the visible world height: 1280 / (2 * 10) = 64,
    // with the default orthographic size of 10.
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 64.f);
    EXPECT_FLOAT_EQ(cam->Aspect(), 720.f / 1280.f);
    ExpectVec(cam->ScreenToWorldPoint({360.f, 640.f, 0.f}), {0.f, 0.f, 0.f});
    // Screen y grows upwards like world y, so two units down is 128 px less.
    ExpectVec(cam->WorldToScreenPoint({1.f, -2.f, 0.f}), {360.f + 64.f, 640.f - 128.f, 0.f});
    // The visible area: 11.25 x 20 units; its corners are the screen corners.
    EXPECT_NEAR(cam->WorldViewSize().x, 11.25f, 1e-4f);
    ExpectVec(cam->WorldToScreenPoint({-5.625f, -10.f, 0.f}), {0.f, 0.f, 0.f});
    ExpectVec(cam->WorldToScreenPoint({5.625f, 10.f, 0.f}), {720.f, 1280.f, 0.f});
}

TEST(CameraProjection, ATallerOrWiderScreenSeesMoreWorldAtTheSameScale) {
    Engine e;
    auto* cam = e.CreateGameObject("Main Camera")->AddComponent<Camera>();
    // 280 px taller than the safe area, shared as 140 px above and 140 px below.
    e.SetScreen(Screen::OfSize(720.f, 1560.f));
    // The safe area's centre is still the world origin, one unit still 64 px; the extra 140 px above and
    // below show 2.1875 more units each way.
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 64.f);
    ExpectVec(cam->ScreenToWorldPoint({360.f, 640.f, 0.f}), {0.f, 0.f, 0.f});
    EXPECT_NEAR(cam->WorldViewSize().y, 1560.f / 64.f, 1e-4f);
    EXPECT_FLOAT_EQ(cam->Aspect(), 720.f / 1560.f);
    // The top edge of the taller screen: 640 + 12.1875 * 64 = 1420, which is 1280 + 140. Logical
    // coordinates keep their origin at the safe area's corner, so they run past 1280 here.
    ExpectVec(cam->WorldToScreenPoint({0.f, 10.f + 140.f / 64.f, 0.f}), {360.f, 1420.f, 0.f});
    e.SetScreen(Screen::OfSize(960.f, 1280.f));
    EXPECT_NEAR(cam->WorldViewSize().x, 15.f, 1e-4f);
    // The 240 extra pixels of width put 120 on each side, so the left edge is negative: 360 - 7.5
    // * 64 = -120.
    ExpectVec(cam->WorldToScreenPoint({-7.5f, -10.f, 0.f}), {-120.f, 0.f, 0.f});
}

TEST(CameraProjection, FollowsItsTransformAndSizeAndRoundTrips) {
    Engine e;
    GameObject* go = e.CreateGameObject("Main Camera");
    auto* cam = go->AddComponent<Camera>();
    go->transform().SetPosition({3.f, -4.f, -10.f});
    // The z of a screen point is the distance in front of the camera: with the camera at -10, a
    // depth of 10 lands on world z 0.
    ExpectVec(cam->ScreenToWorldPoint({360.f, 640.f, 10.f}), {3.f, -4.f, 0.f});
    cam->SetOrthographicSize(5.f);
    // Half the size doubles the scale: 1280 / (2 * 5) = 128.
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 128.f);

    // Some points lie far outside the view and one has a z of its own, so the projection must
    // neither clamp to the screen nor drop the depth.
    const Vec3 points[] = {{0.f, 0.f, 0.f}, {2.5f, 7.25f, 0.f}, {-11.f, 3.f, 1.f}, {100.f, -60.f, 0.f}};
    for (Vec3 p : points) {
        ExpectVec(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
        Vec3 screen{123.f, 987.f, 10.f};
        ExpectVec(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen)), screen);
    }
}

TEST(CameraProjection, RefusesANonPositiveSize) {
    Engine e;
    auto* cam = e.CreateGameObject("Main Camera")->AddComponent<Camera>();
    LogCapture capture;
    // The scale divides by this size, so zero would have no finite result and a negative one would
    // mirror the view. Both calls must leave the default of 10 in place.
    cam->SetOrthographicSize(0.f);
    cam->SetOrthographicSize(-3.f);
    EXPECT_TRUE(capture.ContainsError("orthographic size must be positive"));
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 10.f);
}

TEST(CameraMain, FirstActiveEnabledMainCameraInHierarchyOrder) {
    Engine e;
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject* holder = e.CreateGameObject("holder");
    // Nested under the first root object, so it comes before the second root in hierarchy order
    // although it sits deeper.
    auto* nested = e.CreateGameObject("nested", &holder->transform())->AddComponent<Camera>();
    auto* second = e.CreateGameObject("second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nested);

    nested->SetMain(false);
    EXPECT_EQ(Camera::Main(), second);
    // Made main again first, so that the inactive parent alone explains why the nested camera is
    // passed over next.
    nested->SetMain(true);
    holder->SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    // This was the last candidate, the other being under an inactive parent, so the lookup returns
    // null and callers must expect that.
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
