// The frame recorder against the real SDL backend: small scenes stepped over frames, each frame drawn
// through RetainedGraphics on one offscreen target and in full on another, compared pixel for pixel;
// how much an idle frame redraws; what forces a full frame.
#include "engine/render/RetainedGraphics.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/engine/ui/FakeGraphics.h"

using namespace engine;
using Kind = RetainedGraphics::FrameStats::Kind;

namespace {

// 921,600 pixels. Idle limits are shares of this, and a pass-through frame must report exactly
// this many redrawn.
constexpr int64_t kScreenPixels = 720 * 1280;

// Fine detail, so a copy that samples differently shows it: checks of 3 px in four colours.
std::string CheckSvg(int w, int h) {
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                    std::to_string(h) + "\"><rect width=\"100%\" height=\"100%\" fill=\"#2a6\"/>";
    const char* colours[] = {"#e43", "#fd2", "#38f"};
    int k = 0;
    for (int y = 0; y < h; y += 3) {
        // Odd rows start 3 px further in, which makes the checkerboard: row y = 0 has squares at
        // 0, 6, 12, row y = 3 at 3, 9, 15. The colour index k runs on from row to row, so a 60 px
        // row of ten squares starts the next one on another colour.
        for (int x = (y / 3) % 2 * 3; x < w; x += 6) {
            s += "<rect x=\"";
            s += std::to_string(x);
            s += "\" y=\"";
            s += std::to_string(y);
            s += "\" width=\"3\" height=\"3\" fill=\"";
            s += colours[k++ % 3];
            s += "\"/>";
        }
    }
    return s + "</svg>";
}

// A soft disc: antialiased, partly transparent edges.
std::string DiscSvg(const std::string& fill) {
    // Radius 29 plus half the 3 px stroke reaches 30.5 from the centre at 32, which leaves 1.5 px
    // of clear margin, so the soft edge is not cut by the raster's border.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\"><circle cx=\"32\" cy=\"32\" "
           "r=\"29\" fill=\"" + fill + "\" fill-opacity=\"0.85\" stroke=\"#222\" stroke-width=\"3\"/></svg>";
}

// A PNG in RGBA byte order (its textures take another pixel format than the SVG rasters): stripes
// fading from opaque to clear.
void WriteStripesPng(const std::filesystem::path& file) {
    // RGBA32 names the byte order in memory whatever the machine's endianness, so p[0] to p[3]
    // below are red, green, blue and alpha.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 50, 40, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond 50 * 4.
            uint8_t* p = px + y * s->pitch + x * 4;
            // The factors keep each channel within a byte: red reaches 49 * 5 = 245, blue 39 * 6 =
            // 234, and alpha falls from 255 on the top row to 60 on the last.
            p[0] = uint8_t(x * 5);
            p[1] = uint8_t((x / 3) % 2 ? 220 : 40);
            p[2] = uint8_t(y * 6);
            p[3] = uint8_t(255 - y * 5);
        }
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

using Scene = std::function<void(Graphics&, int frame)>;

// Holds two separate SDL targets: one is drawn only by way of the recorder, the other directly, as
// the reference. A scene takes the Graphics it draws on as a parameter and must ask that one for
// its textures, since an SDL texture belongs to the renderer that made it.
class RetainedGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        assets = std::make_unique<enginetest::TempAssets>("zorvale-retained");
        // The scenes ask for these by bare name and at several raster sizes, for example "check"
        // at 725 x 1289 and at 40 x 40.
        assets->Write("Sprites/check.svg", CheckSvg(60, 60));
        assets->Write("Sprites/disc.svg", DiscSvg("#c3f"));
        assets->Write("Sprites/ring.svg", DiscSvg("#fa0"));
        assets->CopyFont();
        WriteStripesPng(assets->root() / "Sprites/stripes.png");
        SdlPlatform::Options options;
        options.offscreen = true;
        options.pace = false;
        retainedTarget = SdlPlatform::Create(options);
        fullTarget = SdlPlatform::Create(options);
        // A failed ASSERT in SetUp makes gtest skip the test body, and it comes before the
        // recorder is built on a target that may be null.
        ASSERT_TRUE(retainedTarget && fullTarget) << "the offscreen SDL targets could not be created";
        retained = std::make_unique<RetainedGraphics>(retainedTarget->graphics());
    }
    // The recorder refers to the graphics inside retainedTarget, so it goes first. The members are
    // declared in the opposite order, so plain destruction would keep the same rule.
    void TearDown() override {
        retained.reset();
        retainedTarget.reset();
        fullTarget.reset();
        assets.reset();
    }

    // Returns a value, so it cannot use ASSERT. A failed capture becomes an empty frame, which
    // SameFrames rejects even when both captures failed.
    static SdlGraphics::Frame Capture(SdlGraphics& g) {
        auto f = g.CaptureFrame();
        EXPECT_TRUE(f);
        return f ? *f : SdlGraphics::Frame{};
    }

    // Frame f through the recorder and in full; false (with the first differing pixel) if they differ.
    ::testing::AssertionResult SameAsFullRedraw(const Scene& scene, int f, Color background = Color(0.1f, 0.2f, 0.3f)) {
        // The recorder's frame runs from Clear to EndFrame, and LastFrame describes it afterwards.
        // The reference target needs no EndFrame because its draws go straight to the backend.
        retained->Clear(background);
        scene(*retained, f);
        retained->EndFrame();
        retainedTarget->Present();
        fullTarget->graphics().Clear(background);
        scene(fullTarget->graphics(), f);
        fullTarget->Present();
        return SameFrames(Capture(retainedTarget->graphics()), Capture(fullTarget->graphics()));
    }

    // Exact comparison with no tolerance: a single colour step in one pixel fails. The size check
    // comes first because the loop indexes both frames by the length of a.
    static ::testing::AssertionResult SameFrames(const SdlGraphics::Frame& a, const SdlGraphics::Frame& b) {
        if (a.width != b.width || a.height != b.height || a.pixels.empty())
            return ::testing::AssertionFailure() << "frames of different sizes";
        int differing = 0, firstX = -1, firstY = -1;
        for (size_t i = 0; i < a.pixels.size(); ++i) {
            if (a.pixels[i] == b.pixels[i]) continue;
            if (differing++ == 0) {
                // Pixels are stored row by row, so on a 720 wide frame index 1450 is x 10, y 2.
                // Only the first difference is kept, the rest are just counted.
                firstX = static_cast<int>(i % size_t(a.width));
                firstY = static_cast<int>(i / size_t(a.width));
            }
        }
        if (differing == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differing << " pixels differ, the first at x " << firstX
                                             << ", y " << firstY << " from the top";
    }

    std::unique_ptr<enginetest::TempAssets> assets;
    std::unique_ptr<SdlPlatform> retainedTarget, fullTarget;
    std::unique_ptr<RetainedGraphics> retained;
};

// The background as the game has it today: a raster a little larger than the screen, drawn scaled.
void Background(Graphics& g) {
    // Shrinking 725 x 1289 to 720 x 1280 resamples the fine checks, so a redrawn region that
    // samples even slightly differently from the full draw shows up in the comparison.
    if (auto t = g.Sprite("check", 725, 1289)) g.DrawTexture(*t, {0.f, 0.f, 720.f, 1280.f});
}

// w and h choose the raster, dst where it lands. When they differ the backend scales it, as with a
// 100 x 100 ring drawn into 130 x 90.
void Draw(Graphics& g, const char* path, int w, int h, Rect dst, Color tint = Color::White(), float turn = 0.f) {
    if (auto t = g.Sprite(path, w, h)) g.DrawTexture(*t, dst, tint, turn);
}

// One scene and how it is judged. With idleFrom at -1 only the pixels are compared, not how much
// was redrawn.
struct SceneCase {
    const char* name;
    Scene scene;
    int frames;
    // From this frame on, each frame must be partial (or unchanged) and redraw under this share of the screen.
    int idleFrom = -1;
    // A share of 0.1 allows about 92,160 pixels. A share of 0 allows none, and then no partial
    // frame is expected either.
    float idleShare = 1.f;
};

TEST_F(RetainedGraphicsTest, EveryFrameOfTheseScenesIsPixelIdenticalToAFullRedraw) {
    const std::vector<SceneCase> cases = {
        {"a sprite moving across another over a scaled background",
         [](Graphics& g, int f) {
             Background(g);
             Draw(g, "ring", 150, 150, {200.f, 300.f, 150.f, 150.f});
             // Fractional steps put the disc's edges between pixels. It first reaches the ring at
             // frame 2 (x 146.74, right edge 210.74 against the ring's 200) and still overlaps it
             // at the last frame.
             Draw(g, "disc", 64, 64, {120.f + 13.37f * f, 330.f + 2.5f * f, 64.f, 64.f}, Color(1.f, 1.f, 1.f, 0.8f));
         },
         12, 3, 0.1f},
        {"a pulsing, turning badge cutting a scaled sprite",
         [](Graphics& g, int f) {
             Background(g);
             // The size swings between 70.4 and 89.6 around the fixed centre (500, 880) while the
             // raster stays 80 x 80, so the disc is rescaled as well as turned and its bounds
             // change every frame.
             const float s = 80.f * (1.f + 0.12f * std::sin(f * 0.7f));
             Draw(g, "ring", 100, 100, {420.f, 820.f, 130.f, 90.f});
             Draw(g, "disc", 80, 80, {500.f - s / 2, 880.f - s / 2, s, s}, Color::White(), f * 7.f);
             // Never moves and lies far from the badge, so it should not add to the redrawn area.
             Draw(g, "check", 40, 40, {30.f, 30.f, 40.f, 40.f});
         },
         10, 3, 0.1f},
        {"a sprite moving under scaled, tinted art it only partly reaches",
         [](Graphics& g, int f) {
             Background(g);
             Draw(g, "disc", 64, 64, {190.f + 21.7f * f, 540.f + 1.3f * f, 64.f, 64.f});
             // Above the change, so the layer cannot hold them: the regions cut them.
             Draw(g, "stripes", 50, 40, {200.3f, 500.6f, 260.f, 77.f});
             // Stretched unevenly, 50 x 40 to 37 x 129, and tinted. A region that cuts through it
             // has to give the same samples and the same blend as drawing it whole.
             Draw(g, "stripes", 50, 40, {240.f, 560.f, 37.f, 129.f}, Color(0.7f, 1.f, 0.6f, 0.75f));
             if (auto t = g.Sprite("stripes", 50, 40)) {
                 // A part of a texture has a source rectangle as well: 30 x 30 texels blown up to
                 // 95 x 61, so cutting the target must not shift what is read from the source.
                 g.DrawTexturePart(*t, {5.f, 3.f, 30.f, 30.f}, {420.f, 520.f, 95.f, 61.f}, Color(1.f, 1.f, 1.f, 0.9f));
             }
             Draw(g, "ring", 90, 90, {330.5f, 555.25f, 140.f, 70.f});
         },
         12, 3, 0.1f},
        {"a tint and an alpha fading out and back in",
         [](Graphics& g, int f) {
             Background(g);
             // Starts at 1, falls to about 0.22 at frames 3 and 4 and is back near 1 at frame 7.
             const float a = std::fabs(std::cos(f * 0.45f));
             Draw(g, "disc", 64, 64, {300.f, 600.f, 64.f, 64.f}, Color(1.f, 0.5f + 0.05f * f, 0.3f, a < 0.05f ? 0.f : a));
             // The rectangle stays put and only its alpha grows, so the recorder has to notice a
             // change of colour alone.
             g.FillRect({50.f, 1000.f, 200.f, 40.f}, Color(0.9f, 0.1f, 0.1f, 0.3f + 0.05f * f));
         },
         10, 3, 0.1f},
        {"a popup appearing over everything and going",
         [](Graphics& g, int f) {
             Background(g);
             Draw(g, "disc", 64, 64, {300.f, 600.f, 64.f, 64.f});
             // Shown for frames 3, 4 and 5. The half-clear shade covers the whole screen, so its
             // coming and going touches every pixel, and the case sets no idle limit.
             if (f >= 3 && f < 6) {
                 g.FillRect({0.f, 0.f, 720.f, 1280.f}, Color(0.f, 0.f, 0.f, 0.5f));
                 Draw(g, "ring", 300, 200, {210.f, 500.f, 300.f, 200.f});
             }
         },
         9},
        {"a scroll view moving its content under nested clips",
         [](Graphics& g, int f) {
             Background(g);
             // The clip has fractional edges, and the row of sprites crosses both sides of it: at
             // frame 0 the last one spans 470 to 534 against the right edge at 500.5, and from
             // frame 2 the first one starts left of 100.5.
             g.PushClip({100.5f, 200.25f, 400.f, 300.f});
             for (int i = 0; i < 6; ++i)
                 Draw(g, i % 2 ? "disc" : "ring", 64, 64, {120.f + 70.f * i - 17.3f * f, 260.f, i == 3 ? 90.f : 64.f, 64.f});
             // Combines with the outer clip to x 100.5 to 300, y 380 to 440, so the bar below, 80
             // high from y 370, loses 10 px at the top and at the bottom.
             g.PushClip({0.f, 380.f, 300.f, 60.f});
             g.FillRect({90.f + 9.f * f, 370.f, 120.f, 80.f}, Color(0.2f, 0.9f, 0.4f, 0.7f));
             g.PopClip();
             g.PopClip();
             // Lies wholly right of the outer clip, so it is visible only if both pops took
             // effect.
             Draw(g, "disc", 64, 64, {560.f, 260.f, 64.f, 64.f});
         },
         10, 3, 0.34f},
        {"a label changing and a bar filling",
         [](Graphics& g, int f) {
             Background(g);
             TextStyle style;
             style.pixelSize = 40;
             style.outline = true;
             std::string label = "Score ";
             // Integer division holds the text for three frames at a time: 0, then 7 from frame 3,
             // 14 from frame 6 and 21 at frame 9.
             label += std::to_string(f / 3 * 7);
             if (auto t = g.Text(label, style)) {
                 g.DrawTexture(*t, {100.f, 900.f, float(t->Width()), float(t->Height())});
             }
             if (auto bar = g.Sprite("ring", 200, 30)) {
                 // Source and target get the same width, 20 px growing to 155 of the 200, so the
                 // bar is uncovered rather than stretched.
                 const float w = 20.f + 15.f * f;
                 g.DrawTexturePart(*bar, {0.f, 0.f, w, 30.f}, {100.f, 800.f, w, 30.f});
             }
         },
         10, 4, 0.1f},  // the label's first change reaches under the layer, which is drawn again once
        {"a still picture",
         [](Graphics& g, int) {
             Background(g);
             Draw(g, "disc", 64, 64, {300.f, 600.f, 64.f, 64.f});
         },
         4, 1, 0.f},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by all cases. Dropping its base makes each scene start from a
        // full frame instead of a difference to the last scene.
        retained->Invalidate();
        bool sawPartial = false;
        for (int f = 0; f < c.frames; ++f) {
            ASSERT_TRUE(SameAsFullRedraw(c.scene, f)) << "frame " << f;
            const auto& stats = retained->LastFrame();
            if (stats.kind == Kind::Partial) sawPartial = true;
            // Frames before idleFrom may be full while the recorder learns what moves and builds
            // its layer.
            if (c.idleFrom >= 0 && f >= c.idleFrom) {
                EXPECT_TRUE(stats.kind == Kind::Partial || stats.kind == Kind::Unchanged) << "frame " << f;
                EXPECT_LE(stats.pixelsRedrawn, int64_t(c.idleShare * kScreenPixels)) << "frame " << f;
            }
        }
        // Keeps a moving scene from passing without a single partial redraw. The still picture,
        // with share 0, is exempt because its frames may all be unchanged.
        if (c.idleFrom >= 0 && c.idleShare > 0.f) {
            EXPECT_TRUE(sawPartial);
        }
    }
}

TEST_F(RetainedGraphicsTest, TheFirstFramesAreFullThenTheLayerIsBuiltThenFramesArePartial) {
    auto scene = [](Graphics& g, int f) {
        Background(g);
        // Moves 3 px every frame, so no frame can count as unchanged.
        Draw(g, "disc", 64, 64, {100.f + 3.f * f, 100.f, 64.f, 64.f});
    };
    std::vector<Kind> kinds;
    std::vector<bool> layers;
    for (int f = 0; f < 4; ++f) {
        ASSERT_TRUE(SameAsFullRedraw(scene, f));
        kinds.push_back(retained->LastFrame().kind);
        layers.push_back(retained->LastFrame().layerBuilt);
    }
    // No previous frame; the layer drawn under the moving disc with the frame in full; partial.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Full, Kind::Full, Kind::Partial, Kind::Partial}));
    EXPECT_EQ(layers, (std::vector<bool>{false, true, false, false}));
    // The disc's old place, x 106 to 170, and its new one, 109 to 173, overlap and are redrawn as
    // one region.
    EXPECT_EQ(retained->LastFrame().regions, 1);
}

// On targets of a taller and a wider screen's shape, whose logical coordinates reach below and left of
// zero: partial frames copy the layer back from the screen's own corner and stay exact, in the margins too.
TEST_F(RetainedGraphicsTest, ATallerOrWiderScreenStaysExactInItsMargins) {
    for (const auto& [w, h] : {std::pair{720, 1560}, std::pair{960, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SDL_SetWindowSize(retainedTarget->window(), w, h);
        SDL_SetWindowSize(fullTarget->window(), w, h);
        const Screen screen = Screen::ForOutput(w, h);
        ASSERT_FALSE(screen.IsSafeAreaOnly());
        retained->SetScreen(screen);
        fullTarget->graphics().SetScreen(screen);
        const Rect b = screen.Bounds();
        auto scene = [b](Graphics& g, int f) {
            if (auto t = g.Sprite("check", static_cast<int>(b.width), static_cast<int>(b.height))) g.DrawTexture(*t, b);
            // One disc crossing the bottom-left margin, one the top-right one.
            Draw(g, "disc", 64, 64, {b.x + 4.f * f, b.y + 10.f, 64.f, 64.f});
            Draw(g, "ring", 64, 64, {b.xMax() - 80.f - 4.f * f, b.yMax() - 70.f, 64.f, 64.f});
        };
        std::vector<Kind> kinds;
        for (int f = 0; f < 6; ++f) {
            ASSERT_TRUE(SameAsFullRedraw(scene, f)) << "frame " << f;
            kinds.push_back(retained->LastFrame().kind);
        }
        EXPECT_EQ(kinds.back(), Kind::Partial);
        EXPECT_EQ(Capture(retainedTarget->graphics()).width, w);
    }
}

TEST_F(RetainedGraphicsTest, LostPixelsAFailedCheckOrSwitchingOffDrawInFullAndStayExact) {
    auto scene = [](Graphics& g, int f) {
        Background(g);
        Draw(g, "disc", 64, 64, {100.f + 3.f * f, 100.f, 64.f, 64.f});
    };
    // Runs on through all the steps below, so the disc keeps moving and each frame differs from
    // the one before.
    int f = 0;
    for (; f < 4; ++f) ASSERT_TRUE(SameAsFullRedraw(scene, f));
    ASSERT_EQ(retained->LastFrame().kind, Kind::Partial);

    retained->Invalidate();
    ASSERT_TRUE(SameAsFullRedraw(scene, f++));
    EXPECT_EQ(retained->LastFrame().kind, Kind::Full);

    // Captured by reference, so changing the variable changes what the recorder is told from the
    // next frame on. False means the target cannot be relied on to keep its pixels between frames.
    bool keepsPixels = false;
    retained->SetRetainCheck([&keepsPixels] { return keepsPixels; });
    ASSERT_TRUE(SameAsFullRedraw(scene, f++));
    EXPECT_EQ(retained->LastFrame().kind, Kind::PassThrough);
    EXPECT_EQ(retained->LastFrame().pixelsRedrawn, kScreenPixels);
    keepsPixels = true;
    ASSERT_TRUE(SameAsFullRedraw(scene, f++));
    EXPECT_EQ(retained->LastFrame().kind, Kind::Full) << "the pass-through frame is not trusted as a base";

    retained->SetEnabled(false);
    // Stays pass-through for as long as it is off. The first frame after switching on is full,
    // since nothing drawn meanwhile serves as a base.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(SameAsFullRedraw(scene, f++));
        EXPECT_EQ(retained->LastFrame().kind, Kind::PassThrough);
    }
    retained->SetEnabled(true);
    ASSERT_TRUE(SameAsFullRedraw(scene, f++));
    EXPECT_EQ(retained->LastFrame().kind, Kind::Full);
}

TEST_F(RetainedGraphicsTest, ChangingTheBackgroundColourRedrawsEverything) {
    auto scene = [](Graphics& g, int) { Draw(g, "disc", 64, 64, {100.f, 100.f, 64.f, 64.f}); };
    for (int f = 0; f < 3; ++f) ASSERT_TRUE(SameAsFullRedraw(scene, f));
    // Establishes that the draws alone cause no work, so the full frame that follows comes from
    // the clear colour, which lies under every pixel.
    EXPECT_EQ(retained->LastFrame().kind, Kind::Unchanged);
    ASSERT_TRUE(SameAsFullRedraw(scene, 3, Color(0.8f, 0.3f, 0.3f)));
    EXPECT_EQ(retained->LastFrame().kind, Kind::Full);
}

// A drawer holds its raster and draws it every frame, but while it does not change the recorder does not
// hand that draw on. Seconds of such frames later the backend still lists the raster, so the next drawer of
// that size (a new item of the same level) shares it rather than making it again.
TEST_F(RetainedGraphicsTest, ARasterOnScreenButNotRedrawnIsSharedWithItsNextDrawer) {
    // One handle per target, because each backend can draw only its own textures. The scene picks
    // the right one by comparing the address of the Graphics it was given.
    auto held = retained->Sprite("ring", 90, 90);
    auto heldFull = fullTarget->graphics().Sprite("ring", 90, 90);
    ASSERT_TRUE(held && heldFull);
    auto scene = [&](Graphics& g, int f) {
        Background(g);
        g.DrawTexture(&g == retained.get() ? *held : *heldFull, {300.f, 300.f, 90.f, 90.f});
        // Wraps every 50 frames, from x 247 back to 100, and stays well below the ring in y, so
        // its changes never touch the ring and cause it to be redrawn.
        Draw(g, "disc", 64, 64, {100.f + 3.f * static_cast<float>(f % 50), 700.f, 64.f, 64.f});
    };
    // Taken from the backend's own constants: the release age plus two sweep intervals, long
    // enough for a raster that looked unused to have been dropped.
    const int frames = static_cast<int>(SdlGraphics::kReleaseFrames + 2 * SdlGraphics::kSweepFrames);
    int partial = 0;
    for (int f = 0; f < frames; ++f) {
        ASSERT_TRUE(SameAsFullRedraw(scene, f)) << "frame " << f;
        partial += retained->LastFrame().kind == Kind::Partial;
    }
    EXPECT_GT(partial, frames / 2) << "the ring was on screen without being drawn again";
    const size_t made = retainedTarget->graphics().RasterCount();
    // The same pointer shows that the raster was shared, and the count read just before shows that
    // nothing was made again.
    EXPECT_EQ(retained->Sprite("ring", 90, 90), held);
    EXPECT_EQ(retainedTarget->graphics().RasterCount(), made);
}

TEST_F(RetainedGraphicsTest, TexturesEvictedFromTheBackendCacheMidFrameAreStillDrawn) {
    // A cache of one: every sprite asked for evicts the one before, though the frame still has to draw it.
    retainedTarget->graphics().SetSpriteCacheCapacity(1);
    fullTarget->graphics().SetSpriteCacheCapacity(1);
    // Asks for check, ring and disc in turn, so the cache has dropped two of them by the end of
    // the frame. The recorder draws after the scene has run and must keep the textures alive
    // itself.
    auto scene = [](Graphics& g, int f) {
        Background(g);
        Draw(g, "ring", 90, 90, {300.f, 300.f, 90.f, 90.f});
        Draw(g, "disc", 64, 64, {100.f + 5.f * f, 700.f, 64.f, 64.f});
    };
    for (int f = 0; f < 5; ++f) ASSERT_TRUE(SameAsFullRedraw(scene, f)) << "frame " << f;
    // The cache still obeys its limit: textures held for the frame do not stay listed in it.
    EXPECT_EQ(retainedTarget->graphics().SpriteCacheSize(), 1u);
}

TEST_F(RetainedGraphicsTest, UnbalancedClipsAreLoggedAndTheNextFrameStartsClean) {
    // The errors below are expected, so they are kept out of the test output until the end.
    engine::Log::SetStderrEnabled(false);
    auto scene = [](Graphics& g, int f) {
        Background(g);
        Draw(g, "disc", 64, 64, {100.f + 5.f * f, 700.f, 64.f, 64.f});
    };
    for (int f = 0; f < 4; ++f) ASSERT_TRUE(SameAsFullRedraw(scene, f));
    retained->PopClip();  // nothing pushed: an error, no crash
    // A frame that leaves a clip pushed: its clip must not reach the next frame.
    retained->Clear(Color(0.1f, 0.2f, 0.3f));
    // Pushed after Clear, so the background colour fills the screen while the scene shows only in
    // the 10 x 10 corner.
    retained->PushClip({0.f, 0.f, 10.f, 10.f});
    scene(*retained, 4);
    retained->EndFrame();
    fullTarget->graphics().Clear(Color(0.1f, 0.2f, 0.3f));
    fullTarget->graphics().PushClip({0.f, 0.f, 10.f, 10.f});
    scene(fullTarget->graphics(), 4);
    // The reference is balanced by hand, because it has no EndFrame to drop the leftover clip.
    fullTarget->graphics().PopClip();
    EXPECT_TRUE(SameFrames(Capture(retainedTarget->graphics()), Capture(fullTarget->graphics())));
    // A clip carried over would confine these frames to the corner, and they would differ from the
    // reference at once.
    for (int f = 5; f < 8; ++f) ASSERT_TRUE(SameAsFullRedraw(scene, f)) << "frame " << f;
    engine::Log::SetStderrEnabled(true);
}

// The recorder draws later than it is called, so it must share ownership of each texture. One it
// cannot share forces it to stop recording for that frame.
TEST(RetainedGraphicsFallback, ATextureNotHeldByASharedPointerSendsTheFrameStraightThroughWithOneError) {
    LogCapture log;
    uitest::FakeGraphics inner;
    RetainedGraphics g(inner);
    uitest::FakeTexture onStack(10, 10, "stack");  // nothing can keep it alive past the draw
    auto shared = inner.Sprite("shared", 10, 10);
    using Call = uitest::FakeGraphics::Kind;
    // The second frame shows that the fallback happens each time while the error is logged only
    // once.
    for (int frame = 0; frame < 2; ++frame) {
        inner.Reset();
        g.Clear(Color::Black());
        g.DrawTexture(*shared, {0.f, 0.f, 10.f, 10.f});
        g.DrawTexture(onStack, {20.f, 0.f, 10.f, 10.f});
        g.DrawTexture(*shared, {40.f, 0.f, 10.f, 10.f});
        g.EndFrame();
        // The frame so far is drawn at once, the rest as it comes: all of it, in order.
        ASSERT_EQ(inner.calls.size(), 4u);
        // The clear reaches the fake as a fill, so the four calls are that and the three draws.
        EXPECT_EQ(inner.calls[0].kind, Call::Fill);
        EXPECT_EQ(inner.calls[1].label, "shared");
        EXPECT_EQ(inner.calls[2].label, "stack");
        // Both shared draws carry the same label, so x 40 tells that this is the one made after
        // the stack texture.
        EXPECT_EQ(inner.calls[3].dst.x, 40.f);
        EXPECT_EQ(g.LastFrame().kind, Kind::PassThrough);
    }
    EXPECT_EQ(log.CountContaining("not held by a shared pointer"), 1);
}

}  // namespace
