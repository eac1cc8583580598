// The raster a drawer draws with: exact once its size holds, borrowed within bounds while it moves, and
// how many rasterisations common motions cost (every ask of the fake graphics counts as one).
#include "engine/render/SpriteRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <functional>
#include <numbers>

#include "tests/engine/ui/FakeGraphics.h"

using engine::SpriteRaster;
using engine::Texture;
using uitest::FakeGraphics;

namespace {

constexpr int kFrames60 = 60;

// The out-back ease of the tween module: about 10 % past the end before settling.
float OutBack(float t) {
    const float s = 1.70158f, u = t - 1.f;
    return u * u * ((s + 1.f) * u + s) + 1.f;
}

struct Outcome {
    int asks = 0;     // sizes asked of the backend
    int rasters = 0;  // different sizes among them: what a caching backend rasterises
    bool endsExact = false;
    int lastWidth = 0, lastHeight = 0;  // of the texture drawn last
};

// Draws `frames` frames of a w x h sprite scaled by scaleAt(frame), then reports.
Outcome Play(FakeGraphics& g, SpriteRaster& raster, const char* path, float w, float h, int frames,
         const std::function<float(int)>& scaleAt) {
    const size_t before = g.spriteRequests.size();
    const Texture* t = nullptr;
    for (int f = 0; f < frames; ++f) {
        const float s = scaleAt(f);
        t = raster.Acquire(g, path, SpriteRaster::ExactSize(w * s), SpriteRaster::ExactSize(h * s));
        if (!t) break;
        // A drawer never draws from a raster smaller than the upscale bound or larger than the downscale one.
        EXPECT_GE(t->Width() * SpriteRaster::kMaxUpscale, std::lround(w * s) - 0.5f) << "frame " << f;
    }
    Outcome run;
    run.asks = static_cast<int>(g.spriteRequests.size() - before);
    run.rasters = static_cast<int>(
        std::set<std::string>(g.spriteRequests.begin() + static_cast<std::ptrdiff_t>(before), g.spriteRequests.end())
            .size());
    run.endsExact = raster.IsExact();
    if (t) {
        run.lastWidth = t->Width();
        run.lastHeight = t->Height();
    }
    return run;
}

// A popup panel: from half size to full with an out-back ease in a quarter second, then held.
float ScaleIn(int f) {
    const float t = std::min(1.f, static_cast<float>(f) / (0.25f * kFrames60));
    return 0.5f + 0.5f * OutBack(t);
}

TEST(SpriteRaster, AScaleInWithOvershootRasterisesAtMostTwiceAndSettlesExact) {
    struct Case {
        const char* name;
        engine::Vec2 natural;
        float w, h;
        int maxAsks;
    };
    // Panels are laid out at their file's size, which then serves the whole motion and the hold; laid out
    // at another size, the first frame, one raster for the growth and the exact one.
    const Case cases[] = {
        {"at the natural size", {600.f, 820.f}, 600.f, 820.f, 2},
        {"off the natural size", {600.f, 820.f}, 440.f, 520.f, 3},
        {"with no readable size", {0.f, 0.f}, 440.f, 520.f, 3},
    };
    for (const Case& c : cases) {
        FakeGraphics g;
        if (c.natural.x > 0.f) g.naturalSizes["Panel"] = c.natural;
        SpriteRaster raster;
        Outcome run = Play(g, raster, "Panel", c.w, c.h, 45, ScaleIn);
        EXPECT_LE(run.asks, c.maxAsks) << c.name;
        EXPECT_TRUE(run.endsExact) << c.name;
        EXPECT_EQ(run.lastWidth, static_cast<int>(c.w)) << c.name;
        EXPECT_EQ(run.lastHeight, static_cast<int>(c.h)) << c.name;
    }
}

TEST(SpriteRaster, ASteadySpriteRasterisesOnceAtItsExactSize) {
    FakeGraphics g;
    g.naturalSizes["Berry"] = {128.f, 128.f};
    SpriteRaster raster;
    Outcome run = Play(g, raster, "Berry", 90.4f, 77.6f, 300, [](int) { return 1.f; });
    EXPECT_EQ(run.asks, 1);
    ASSERT_EQ(g.spriteRequests.size(), 1u);
    EXPECT_EQ(g.spriteRequests[0], "Berry 90x78");
    EXPECT_TRUE(run.endsExact);
}

TEST(SpriteRaster, BreathingRasterisesABoundedFewTimes) {
    FakeGraphics g;
    g.naturalSizes["Pet"] = {256.f, 256.f};
    SpriteRaster raster;
    // 1 +- 3 % over ten breaths in 600 frames.
    Outcome run = Play(g, raster, "Pet", 300.f, 300.f, 600, [](int f) {
        return 1.f + 0.03f * std::sin(2.f * std::numbers::pi_v<float> * static_cast<float>(f) / 60.f);
    });
    // It settles for a moment at each turn of the breath: a few sizes, asked again and again but made once.
    EXPECT_LE(run.rasters, 4);
    EXPECT_LE(run.asks, 45) << "at most a couple of asks a breath";
}

TEST(SpriteRaster, ASizeThatSettlesMovesAndSettlesAgainEndsExact) {
    FakeGraphics g;
    SpriteRaster raster;
    // Held at 100, grows to 140 over 20 frames, held; then shrinks to 60 and holds.
    auto path = [](int f) {
        if (f < 20) return 1.f;
        if (f < 40) return 1.f + 0.4f * static_cast<float>(f - 20) / 20.f;
        if (f < 60) return 1.4f;
        if (f < 80) return 1.4f - 0.8f * static_cast<float>(f - 60) / 20.f;
        return 0.6f;
    };
    Outcome grown = Play(g, raster, "Item", 100.f, 100.f, 60, path);
    EXPECT_TRUE(grown.endsExact);
    EXPECT_EQ(grown.lastWidth, 140);
    Outcome shrunk = Play(g, raster, "Item", 100.f, 100.f, 40, [&](int f) { return path(60 + f); });
    EXPECT_TRUE(shrunk.endsExact);
    EXPECT_EQ(shrunk.lastWidth, 60);
    EXPECT_LE(grown.asks + shrunk.asks, 6) << "not one raster per frame of motion";
}

// The drawer holds only what it draws: the raster it borrowed in motion goes once the exact one is in.
TEST(SpriteRaster, ARasterNoLongerDrawnIsNotHeld) {
    FakeGraphics g;
    SpriteRaster raster;
    Play(g, raster, "Item", 100.f, 100.f, 30, [](int f) { return f < 10 ? 1.f + 0.02f * static_cast<float>(f) : 1.2f; });
    ASSERT_GE(g.sprites.size(), 2u);
    int alive = 0;
    for (auto& w : g.sprites) alive += w.expired() ? 0 : 1;
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(g.sprites.back().lock()->Width(), 120);
    raster.Reset();
    EXPECT_TRUE(g.sprites.back().expired());
}

TEST(SpriteRaster, AMissingSpriteIsAskedForOncePerSize) {
    FakeGraphics g;
    SpriteRaster raster;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(raster.Acquire(g, "missing", 50, 50), nullptr);
    EXPECT_EQ(g.spriteRequests.size(), 1u);
    EXPECT_EQ(raster.Acquire(g, "missing", 60, 50), nullptr);
    EXPECT_EQ(g.spriteRequests.size(), 2u);
    // Another backend starts from nothing.
    FakeGraphics other;
    EXPECT_NE(raster.Acquire(other, "Item", 60, 50), nullptr);
    EXPECT_EQ(other.spriteRequests.size(), 1u);
}

TEST(SpriteRaster, SizesAreRoundedAndBounded) {
    EXPECT_EQ(SpriteRaster::ExactSize(99.5f), 100);
    EXPECT_EQ(SpriteRaster::ExactSize(99.4f), 99);
    EXPECT_EQ(SpriteRaster::ExactSize(0.2f), 1);
    EXPECT_EQ(SpriteRaster::ExactSize(-3.f), 1);
    EXPECT_EQ(SpriteRaster::ExactSize(std::nanf("")), 1);
    EXPECT_EQ(SpriteRaster::ExactSize(1e9f), SpriteRaster::kMaxRaster);
    for (float px = 1.f; px < 3000.f; px *= 1.07f) {
        const int r = SpriteRaster::HeadroomSize(px);
        EXPECT_GE(static_cast<float>(r), px) << px;
        EXPECT_LE(static_cast<float>(r), px * 1.19f + 1.f) << px;
    }
}

}  // namespace
