// The headless backend: real sprite sizes without pixels, plausible text sizes, draw records, and the
// render system's sorting seen through the order of its draws.
#include "engine/platform/headless/HeadlessGraphics.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace engine;

namespace {

// Exercises a graphics backend that keeps sizes and draw records in place of pixels. Temporary SVG
// files give the sprites their sizes, and a RenderSystem attached to an engine turns sprite
// renderers into recorded rectangles, whose order reveals the sorting. A log capture shows how
// failures are reported.
TEST(HeadlessGraphics, SpritesCarryTheirSizeAndMissingOnesAreLoggedOnce) {
    enginetest::TempAssets assets("zorvale-headless");
    assets.Write("Sprites/Pet.svg", "<svg width=\"192\" height=\"128\"/>");
    HeadlessGraphics g;
    EXPECT_EQ(g.SpriteSize("Sprites/Pet"), (Vec2{192.f, 128.f}));
    auto t = g.Sprite("Sprites/Pet", 96, 64);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 96);
    EXPECT_EQ(t->Height(), 64);
    LogCapture capture;
    EXPECT_EQ(g.Sprite("Sprites/Gone", 10, 10), nullptr);
    // A different size of the same missing sprite: the error is logged once for the path, not once
    // for each size asked for.
    EXPECT_EQ(g.Sprite("Sprites/Gone", 12, 10), nullptr);
    EXPECT_EQ(capture.CountContaining("Sprites/Gone"), 1);
}

TEST(HeadlessGraphics, TextGrowsWithLengthAndSizeAndOutline) {
    HeadlessGraphics g;
    auto a = g.Text("abc", {32});
    auto b = g.Text("abcdef", {32});
    auto c = g.Text("abc", {64});
    auto d = g.Text("abc", {32, Color::White(), true});
    EXPECT_GT(a->Width(), 0);
    EXPECT_GT(b->Width(), a->Width());
    EXPECT_GT(c->Width(), a->Width());
    EXPECT_GT(c->Height(), a->Height());
    EXPECT_GT(d->Width(), a->Width());
    EXPECT_EQ(g.Text("\xC3\xA9t\xC3\xA9", {32})->Width(), a->Width());  // code points, not bytes
    EXPECT_EQ(g.Text("", {32})->Width(), 0);
}

TEST(HeadlessGraphics, RenderSystemDrawsInSortedOrderThroughTheCamera) {
    enginetest::TempAssets assets("zorvale-headless");
    assets.Write("Sprites/S.svg", "<svg width=\"64\" height=\"64\"/>");
    Engine e;
    HeadlessGraphics g;
    RenderSystem rs(e, g);  // installed: runs in the engine's Render phase
    e.CreateGameObject("cam")->AddComponent<Camera>();
    // Each sprite gets its own x, so a recorded rectangle can be traced back to its object by its
    // centre alone.
    auto add = [&](const char* name, float x, const char* layer, int order, Transform* parent = nullptr) {
        GameObject* go = e.CreateGameObject(name, parent);
        go->transform().SetLocalPosition({x, 0.f, 0.f});
        auto* r = go->AddComponent<SpriteRenderer>("Sprites/S");
        r->SetSortingLayer(layer);
        r->SetOrderInLayer(order);
        return r;
    };
    // The layer outranks the order within it: -9 in this layer is still drawn after 0 in "Pet" and
    // 101 in "Default".
    add("hud", 4.f, "HUD", -9);
    add("pet", 3.f, "Pet", 0);
    GameObject* group = e.CreateGameObject("group");
    // The group places its children among the other sprites as one unit in "Board". Their own
    // layer and order count only inside it, so g-a (1) comes before g-b (5), and both come after
    // "def" (100) in "Default".
    group->AddComponent<SortingGroup>()->SetSortingLayer("Board");
    add("g-b", 2.f, "Default", 5, &group->transform());
    add("g-a", 1.f, "Default", 1, &group->transform());
    add("def", 0.f, "Default", 100);
    add("sized", -1.f, "Default", 101)->SetSize(Vec2{2.f, 0.5f});

    e.Tick(1.f / 60.f);
    // Stops the test on a wrong count, since the checks below index the list.
    ASSERT_EQ(g.DrawnRects().size(), 6u);
    // Drawn back to front: def(0), sized(-1), g-a(1), g-b(2), pet(3), hud(4); x centres 360 + 64 * x.
    const float want[] = {0.f, -1.f, 1.f, 2.f, 3.f, 4.f};
    for (size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(g.DrawnRects()[i].Center().x, 360.f + 64.f * want[i]) << i;
    // The set size is in world units: 2 x 0.5 at 64 pixels per unit gives 128 x 32. The unsized
    // sprite below keeps the 64 x 64 of its SVG.
    EXPECT_EQ(g.DrawnRects()[1].Size(), (Vec2{128.f, 32.f}));
    EXPECT_EQ(g.DrawnRects()[0].Size(), (Vec2{64.f, 64.f}));
    EXPECT_EQ(g.counters().clears, 1);
}

TEST(HeadlessGraphics, UnknownSortingLayerIsLoggedAndKeepsThePreviousOne) {
    Engine e;
    auto* r = e.CreateGameObject("s")->AddComponent<SpriteRenderer>();
    r->SetSortingLayer("Pet");
    LogCapture capture;
    // A near miss is not matched to "Pet": the call logs an error and leaves both the name and the
    // index as they were.
    r->SetSortingLayer("Pets");
    EXPECT_TRUE(capture.ContainsError("Unknown sorting layer \"Pets\""));
    EXPECT_EQ(r->SortingLayerName(), "Pet");
    EXPECT_EQ(r->SortingLayerIndex(), 2);
}

}  // namespace
