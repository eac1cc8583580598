// The SDL backend on the offscreen target: text pixels and its bounded cache, clipping, partial draws,
// the sprite cache, screenshots, and textures that outlive the backend.
#include "engine/platform/sdl/SdlGraphics.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace engine;
using enginetest::Near;

namespace {

const Color kRed{1.f, 0.f, 0.f};
const Color kGreen{0.f, 1.f, 0.f};
const Color kBlue{0.f, 0.f, 1.f};
const Color kBlack{0.f, 0.f, 0.f};

class SdlGraphicsTest : public enginetest::OffscreenTest {
protected:
    SdlGraphics& g() { return platform->graphics(); }
    SdlGraphics::Frame Capture() {
        auto f = g().CaptureFrame();
        EXPECT_TRUE(f);
        return f ? *f : SdlGraphics::Frame{};
    }
    // Counts pixels in a logical rectangle that are close to a colour.
    static int Count(const SdlGraphics::Frame& f, Rect r, Color c, float tol = 0.15f) {
        int n = 0;
        for (float y = r.y + 0.5f; y < r.yMax(); y += 1.f)
            for (float x = r.x + 0.5f; x < r.xMax(); x += 1.f)
                if (Near(f.At({x, y}), c, tol)) ++n;
        return n;
    }
};

TEST_F(SdlGraphicsTest, TextDrawsGlyphPixelsInsideItsRectAndOutlinesAreDark) {
    assets->CopyFont();
    auto plain = g().Text("Hello 42", {48, Color(1.f, 1.f, 0.f), false});
    auto outlined = g().Text("Hello 42", {48, Color(1.f, 1.f, 0.f), true});
    ASSERT_TRUE(plain);
    ASSERT_TRUE(outlined);
    EXPECT_GT(plain->Width(), 48 * 3);
    EXPECT_GE(plain->Height(), 48);
    EXPECT_GT(outlined->Width(), plain->Width());
    // Same text and style: the cached texture.
    EXPECT_EQ(g().Text("Hello 42", {48, Color(1.f, 1.f, 0.f), false}), plain);

    g().Clear(kBlack);
    Rect a{20.f, 1000.f, float(plain->Width()), float(plain->Height())};
    Rect b{20.f, 800.f, float(outlined->Width()), float(outlined->Height())};
    g().DrawTexture(*plain, a);
    g().DrawTexture(*outlined, b);
    auto f = Capture();
    int yellowA = Count(f, a, Color(1.f, 1.f, 0.f));
    EXPECT_GT(yellowA, 200);
    // Nothing outside the label's rectangle.
    EXPECT_EQ(Count(f, {a.xMax() + 2.f, a.y, 100.f, a.height}, Color(1.f, 1.f, 0.f)), 0);
    // The outlined label has dark warm pixels that are not black background (#3A2A40).
    EXPECT_GT(Count(f, b, Color::FromRGBA8(0x3A, 0x2A, 0x40), 0.05f), 100);
    EXPECT_EQ(Count(f, a, Color::FromRGBA8(0x3A, 0x2A, 0x40), 0.05f), 0);
}

TEST_F(SdlGraphicsTest, TextCacheIsBoundedAndEmptyTextHasHeightOnly) {
    assets->CopyFont();
    g().SetTextCacheCapacity(4);
    auto keep = g().Text("kept", {20});
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(g().Text(std::string("n").append(std::to_string(i)), {20}));
    EXPECT_EQ(g().TextCacheSize(), 4u);
    // An evicted texture held by a caller is still usable.
    g().DrawTexture(*keep, {0.f, 0.f, 40.f, 20.f});
    // Colour and size are part of the key.
    auto white = g().Text("x", {20, Color::White()});
    EXPECT_NE(g().Text("x", {20, kRed}), white);
    EXPECT_NE(g().Text("x", {21, Color::White()}), white);

    auto empty = g().Text("", {30});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Width(), 0);
    EXPECT_GT(empty->Height(), 25);
    g().DrawTexture(*empty, {0.f, 0.f, 10.f, 10.f});  // draws nothing, and does not fail
}

TEST_F(SdlGraphicsTest, MissingFontIsOneErrorAndNoTexture) {
    LogCapture capture;
    EXPECT_EQ(g().Text("a", {20}), nullptr);
    EXPECT_EQ(g().Text("b", {24}), nullptr);
    EXPECT_EQ(capture.CountContaining("Label font"), 1);
}

// A frame starts in the background colour over the game area; later fills still blend.
TEST_F(SdlGraphicsTest, ClearFillsTheFrameAndLeavesBlendingOn) {
    g().Clear(kBlue);
    g().FillRect({0.f, 0.f, 360.f, 1280.f}, Color{1.f, 0.f, 0.f, 0.5f});
    auto f = Capture();
    EXPECT_TRUE(Near(f.At({600.f, 10.f}), kBlue));
    EXPECT_TRUE(Near(f.At({600.f, 1270.f}), kBlue));
    EXPECT_TRUE(Near(f.At({100.f, 600.f}), Color{0.5f, 0.f, 0.5f}, 0.05f));
}

// On an output of another shape (a window) the bars beside the game area stay black, the game area takes
// the colour, and later fills still blend.
TEST(SdlGraphicsLetterboxTest, ClearPaintsTheGameAreaAndBlackBars) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 400, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        SdlGraphics graphics(renderer);
        graphics.Clear(kBlue);
        graphics.FillRect({0.f, 0.f, 720.f, 1280.f}, Color{1.f, 0.f, 0.f, 0.5f});
        SDL_RenderPresent(renderer);
        auto pixel = [&](int x, int y) {
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
            const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
            return Color::FromRGBA8(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 0xFF);
        };
        EXPECT_TRUE(Near(pixel(5, 200), kBlack)) << "the bar left of the game area";
        EXPECT_TRUE(Near(pixel(394, 200), kBlack)) << "the bar right of it";
        EXPECT_TRUE(Near(pixel(200, 200), Color{0.5f, 0.f, 0.5f}, 0.05f)) << "half red over the blue";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST_F(SdlGraphicsTest, ClipsIntersectAndAnEmptyClipDrawsNothing) {
    g().Clear(kBlack);
    g().PushClip({0.f, 0.f, 360.f, 1280.f});
    g().PushClip({200.f, 600.f, 400.f, 100.f});  // intersected: x 200..360, y 600..700
    g().FillRect({0.f, 0.f, 720.f, 1280.f}, kRed);
    g().PopClip();
    g().FillRect({0.f, 0.f, 720.f, 100.f}, kGreen);  // outer clip only: left half
    g().PushClip({100.f, 100.f, 50.f, 50.f});
    g().PushClip({500.f, 500.f, 50.f, 50.f});  // disjoint: nothing at all
    g().FillRect({0.f, 0.f, 720.f, 1280.f}, kBlue);
    g().PopClip();
    g().PopClip();
    g().PopClip();
    g().FillRect({700.f, 1260.f, 20.f, 20.f}, kGreen);  // no clip left
    auto f = Capture();
    EXPECT_TRUE(Near(f.At({250.f, 650.f}), kRed));
    EXPECT_TRUE(Near(f.At({400.f, 650.f}), kBlack));
    EXPECT_TRUE(Near(f.At({250.f, 710.f}), kBlack));
    EXPECT_TRUE(Near(f.At({100.f, 50.f}), kGreen));
    EXPECT_TRUE(Near(f.At({500.f, 50.f}), kBlack));
    EXPECT_TRUE(Near(f.At({120.f, 120.f}), kBlack));
    EXPECT_TRUE(Near(f.At({710.f, 1270.f}), kGreen));

    LogCapture capture;
    g().PopClip();
    EXPECT_TRUE(capture.ContainsError("PopClip without a matching PushClip"));
    g().PushClip({0.f, 0.f, 1.f, 1.f});
    g().Clear(kBlack);  // a frame never inherits a forgotten clip
    EXPECT_TRUE(capture.ContainsError("clip rectangles still pushed"));
    g().FillRect({0.f, 0.f, 720.f, 1280.f}, kRed);
    EXPECT_TRUE(Near(Capture().At({600.f, 600.f}), kRed));
}

TEST_F(SdlGraphicsTest, TexturePartTakesTheSourceFromTheBottomLeft) {
    assets->Write("Sprites/UpDown.svg", enginetest::TopBottomSvg("#00FF00", "#0000FF"));
    auto t = g().Sprite("Sprites/UpDown", 64, 64);
    ASSERT_TRUE(t);
    g().Clear(kBlack);
    // The lower half of the texture stretched over 100 x 100: all blue.
    g().DrawTexturePart(*t, {0.f, 0.f, 64.f, 32.f}, {100.f, 100.f, 100.f, 100.f});
    g().DrawTexturePart(*t, {0.f, 32.f, 64.f, 32.f}, {300.f, 100.f, 100.f, 100.f});
    auto f = Capture();
    EXPECT_TRUE(Near(f.At({150.f, 190.f}), kBlue));
    EXPECT_TRUE(Near(f.At({150.f, 110.f}), kBlue));
    EXPECT_TRUE(Near(f.At({350.f, 190.f}), kGreen));
    EXPECT_TRUE(Near(f.At({350.f, 110.f}), kGreen));
}

TEST_F(SdlGraphicsTest, ArtAskedForAtAnotherAspectIsMadeAtExactlyThatSizeInOneRaster) {
    // A wide drawing in a square box and a tall one: SDL_image alone would fit it inside (80 x 40 in a
    // 80 x 80 box), leaving the renderer to stretch it every frame.
    assets->Write("Sprites/Band.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"40\">"
                  "<rect width=\"80\" height=\"20\" fill=\"#FF0000\"/>"
                  "<rect y=\"20\" width=\"80\" height=\"20\" fill=\"#0000FF\"/></svg>");
    struct Case {
        int w, h;
    };
    for (Case c : {Case{80, 80}, Case{50, 90}, Case{200, 30}}) {
        const size_t before = g().RasterCount();
        auto t = g().Sprite("Sprites/Band", c.w, c.h);
        ASSERT_TRUE(t) << c.w << "x" << c.h;
        EXPECT_EQ(t->Width(), c.w);
        EXPECT_EQ(t->Height(), c.h);
        EXPECT_EQ(g().RasterCount(), before + 1) << c.w << "x" << c.h;
    }
    // Squeezed, not cropped: both halves are still there, top red and bottom blue.
    g().Clear(Color::Black());
    g().DrawTexture(*g().Sprite("Sprites/Band", 80, 80), {0.f, 0.f, 80.f, 80.f});
    auto frame = g().CaptureFrame();
    ASSERT_TRUE(frame);
    EXPECT_GT(frame->At({40.f, 70.f}).r, 0.9f);
    EXPECT_GT(frame->At({40.f, 10.f}).b, 0.9f);
}

TEST_F(SdlGraphicsTest, SpritesRasteriseAtTheAskedSizeAndAreCachedBySize) {
    assets->Write("Sprites/Wide.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"40\">"
                  "<rect width=\"80\" height=\"40\" fill=\"#FF0000\"/></svg>");
    EXPECT_EQ(g().SpriteSize("Sprites/Wide"), (Vec2{80.f, 40.f}));
    auto big = g().Sprite("Sprites/Wide", 160, 80);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->Width(), 160);
    EXPECT_EQ(big->Height(), 80);
    EXPECT_EQ(g().Sprite("Sprites/Wide", 160, 80), big);
    EXPECT_EQ(g().RasterCount(), 1u);
    auto small = g().Sprite("Sprites/Wide", 40, 20);
    EXPECT_NE(small, big);
    EXPECT_EQ(small->Width(), 40);

    g().SetSpriteCacheCapacity(2);
    g().Sprite("Sprites/Wide", 20, 10);
    EXPECT_EQ(g().SpriteCacheSize(), 2u);

    LogCapture capture;
    EXPECT_EQ(g().Sprite("Sprites/Missing", 10, 10), nullptr);
    EXPECT_EQ(g().Sprite("Sprites/Missing", 20, 20), nullptr);
    EXPECT_FALSE(g().SpriteSize("Sprites/Missing"));
    EXPECT_EQ(capture.CountContaining("Sprites/Missing"), 1);
    assets->Write("Sprites/Garbage.svg", "<svg width=\"10\" height=\"10\"><<<<");
    assets->Write("Sprites/Garbage2.png", "\x89PNG\r\n\x1a\n garbage");
    EXPECT_EQ(g().Sprite("Sprites/Garbage2", 10, 10), nullptr);
    EXPECT_TRUE(capture.ContainsError("Garbage2"));
    EXPECT_EQ(g().Sprite("Sprites/Wide", 0, 10), nullptr);
    EXPECT_TRUE(capture.ContainsError("empty size"));
}

TEST_F(SdlGraphicsTest, ScreenshotIsAFullSizePngOfTheFrame) {
    g().Clear(kBlack);
    g().FillRect({0.f, 0.f, 100.f, 100.f}, kRed);  // bottom-left corner
    auto path = (assets->root() / "shot.png").string();
    ASSERT_TRUE(platform->SaveScreenshot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 720);
    EXPECT_EQ(loaded->h, 1280);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(rgba, nullptr);
    auto* px = static_cast<uint32_t*>(rgba->pixels);
    const int stride = rgba->pitch / 4;
    EXPECT_EQ(px[1270 * stride + 10] & 0xFFFFFFu, 0xFF0000u);  // image rows run top-down
    EXPECT_EQ(px[10 * stride + 10] & 0xFFFFFFu, 0u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);

    LogCapture capture;
    EXPECT_FALSE(platform->SaveScreenshot((assets->root() / "no/such/dir/shot.png").string()));
    EXPECT_TRUE(capture.ContainsError("Cannot write screenshot"));
}

TEST_F(SdlGraphicsTest, TexturesHeldPastTheBackendAreSafeToRelease) {
    assets->Write("Sprites/Red.svg", enginetest::SolidSvg("#FF0000"));
    std::shared_ptr<Texture> held = g().Sprite("Sprites/Red", 32, 32);
    ASSERT_TRUE(held);
    renderer.reset();
    platform.reset();
    EXPECT_EQ(held->Width(), 32);
    held.reset();  // must not touch the destroyed renderer (ASan would say so)
}

// Columns one output pixel wide, alternating red and blue: any scaling on the way to the frame mixes them.
std::string StripesSvg(int width, int height) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
                      std::to_string(height) + "\">";
    for (int x = 0; x < width; ++x)
        svg.append("<rect x=\"")
            .append(std::to_string(x))
            .append("\" width=\"1\" height=\"")
            .append(std::to_string(height))
            .append(x % 2 ? "\" fill=\"#0000FF\"/>" : "\" fill=\"#FF0000\"/>");
    return svg + "</svg>";
}

struct StripeCount {
    int pure = 0;   // exactly red or exactly blue
    int mixed = 0;  // anything else but the black background
};
StripeCount CountStripes(const uint32_t* pixels, int width, int height, int pitchPixels) {
    StripeCount n;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[y * pitchPixels + x] & 0xFFFFFFu;
            if (p == 0xFF0000u || p == 0x0000FFu) ++n.pure;
            else if (p != 0) ++n.mixed;
        }
    return n;
}

// A raster made at the drawn size in output pixels reaches the frame unscaled, wherever the fractions of
// its rectangle fall, on the offscreen target and in a window that shows the game at about half size.
TEST_F(SdlGraphicsTest, ARasterAtTheDrawnSizeLandsOnWholePixels) {
    assets->Write("Sprites/Stripes.svg", StripesSvg(41, 30));
    auto t = g().Sprite("Sprites/Stripes", 41, 30);
    ASSERT_TRUE(t);
    g().Clear(kBlack);
    g().DrawTexture(*t, {100.37f, 200.61f, 40.6f, 29.8f});
    auto f = Capture();
    StripeCount n = CountStripes(f.pixels.data(), f.width, f.height, f.width);
    EXPECT_EQ(n.pure, 41 * 30);
    EXPECT_EQ(n.mixed, 0);
    // Its left edge is in the output pixel the rectangle starts in.
    EXPECT_TRUE(Near(f.At({100.5f, 210.f}), kRed));
    EXPECT_TRUE(Near(f.At({99.5f, 210.f}), kBlack));
}

TEST(SdlGraphicsWindowTest, ARasterAtTheDrawnSizeLandsOnWholePixelsInASmallWindow) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 388, 691, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    enginetest::TempAssets assets("zorvale-window");
    assets.Write("Sprites/Stripes.svg", StripesSvg(41, 30));
    {
        SdlGraphics graphics(renderer);
        const float scale = graphics.OutputScale();
        EXPECT_NEAR(scale, 388.f / 720.f, 0.01f);
        // Rectangles whose output extents are 40.6 x 29.7 pixels at assorted fractional places.
        const Rect places[] = {{100.37f, 200.61f, 40.6f / scale, 29.7f / scale},
                               {433.9f, 1001.2f, 40.6f / scale, 29.7f / scale},
                               {0.4f, 0.3f, 40.6f / scale, 29.7f / scale}};
        for (const Rect& r : places) {
            auto t = graphics.Sprite("Sprites/Stripes", RenderSystem::RasterSize(r.width * scale),
                                     RenderSystem::RasterSize(r.height * scale));
            ASSERT_TRUE(t);
            graphics.Clear(kBlack);
            graphics.DrawTexture(*t, r);
            SDL_RenderPresent(renderer);
            StripeCount n = CountStripes(static_cast<const uint32_t*>(surface->pixels), surface->w, surface->h,
                                         surface->pitch / 4);
            EXPECT_EQ(n.pure, 41 * 30) << r.x << "," << r.y;
            EXPECT_EQ(n.mixed, 0) << r.x << "," << r.y;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// Opaque art at full alpha is copied without blending; the same texture faded still blends, and art
// with transparent parts always does.
TEST_F(SdlGraphicsTest, OpaqueArtIsCopiedAndFadedOrTransparentArtStillBlends) {
    assets->Write("Sprites/Red.svg", enginetest::SolidSvg("#FF0000"));
    assets->Write("Sprites/HalfRed.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                  "<rect width=\"32\" height=\"64\" fill=\"#FF0000\"/></svg>");
    auto red = g().Sprite("Sprites/Red", 64, 64);
    auto half = g().Sprite("Sprites/HalfRed", 64, 64);
    ASSERT_TRUE(red && half);
    g().Clear(kBlue);
    g().DrawTexture(*red, {0.f, 0.f, 64.f, 64.f});
    g().DrawTexture(*red, {100.f, 0.f, 64.f, 64.f}, Color{1.f, 1.f, 1.f, 0.5f});
    g().DrawTexture(*red, {200.f, 0.f, 64.f, 64.f});
    g().DrawTexture(*red, {300.f, 0.f, 50.f, 50.f});  // scaled
    g().DrawTexture(*half, {400.f, 0.f, 64.f, 64.f});
    g().DrawTexture(*red, {500.f, 0.f, 64.f, 64.f}, Color{0.5f, 1.f, 1.f, 1.f});  // tinted
    auto f = Capture();
    EXPECT_EQ(f.At({32.f, 32.f}), Color::FromRGBA8(255, 0, 0));
    EXPECT_TRUE(Near(f.At({132.f, 32.f}), Color{0.5f, 0.f, 0.5f}, 0.02f)) << "faded: blended over the blue";
    EXPECT_EQ(f.At({232.f, 32.f}), Color::FromRGBA8(255, 0, 0));
    EXPECT_EQ(f.At({325.f, 25.f}), Color::FromRGBA8(255, 0, 0));
    EXPECT_TRUE(Near(f.At({416.f, 32.f}), kRed));
    EXPECT_TRUE(Near(f.At({448.f, 32.f}), kBlue)) << "the clear half shows the background";
    EXPECT_EQ(f.At({532.f, 32.f}), Color::FromRGBA8(128, 0, 0));
}

// Rasters that only the cache holds, neither drawn nor asked for in kReleaseFrames frames, leave the cache;
// one drawn every frame, asked for, or still held by a caller stays, and the next drawer of that size
// shares it.
TEST_F(SdlGraphicsTest, RastersNotDrawnForAFewSecondsAreReleased) {
    assets->Write("Sprites/Red.svg", enginetest::SolidSvg("#FF0000"));
    auto drawn = g().Sprite("Sprites/Red", 64, 64);
    auto asked = g().Sprite("Sprites/Red", 50, 50);
    auto held = g().Sprite("Sprites/Red", 40, 40);
    g().Sprite("Sprites/Red", 30, 30);
    ASSERT_EQ(g().SpriteCacheSize(), 4u);
    const int frames = static_cast<int>(SdlGraphics::kReleaseFrames + SdlGraphics::kSweepFrames) + 1;
    auto play = [&](int n) {
        for (int i = 0; i < n; ++i) {
            g().Clear(kBlack);
            g().DrawTexture(*drawn, {0.f, 0.f, 64.f, 64.f});
            g().Sprite("Sprites/Red", 50, 50);
        }
    };
    play(frames);
    EXPECT_EQ(g().SpriteCacheSize(), 3u) << "only the 30 x 30 raster, which nobody held, is gone";
    EXPECT_EQ(g().Sprite("Sprites/Red", 64, 64), drawn);
    EXPECT_EQ(g().Sprite("Sprites/Red", 50, 50), asked);
    const size_t rasters = g().RasterCount();
    EXPECT_EQ(g().Sprite("Sprites/Red", 40, 40), held) << "still held: shared, not made again";
    EXPECT_EQ(g().RasterCount(), rasters);

    held.reset();
    play(frames);
    EXPECT_EQ(g().SpriteCacheSize(), 2u) << "let go of, and not asked for since: released";
    g().Sprite("Sprites/Red", 40, 40);
    EXPECT_EQ(g().RasterCount(), rasters + 1) << "made anew";
}

// A frame recorder's partial frames end without a Clear; they are frames all the same, so a raster
// nobody asks for while the screen only changes in part is released too.
TEST_F(SdlGraphicsTest, FramesWithoutAClearCountTowardsReleasingARaster) {
    assets->Write("Sprites/Red.svg", enginetest::SolidSvg("#FF0000"));
    g().Sprite("Sprites/Red", 30, 30);
    const uint64_t start = g().FrameCount();
    g().Clear(kBlack);
    g().EndFrame();
    EXPECT_EQ(g().FrameCount(), start + 1) << "a cleared frame counts once, not again at its end";
    const int frames = static_cast<int>(SdlGraphics::kReleaseFrames + SdlGraphics::kSweepFrames) + 1;
    for (int i = 0; i < frames; ++i) {
        g().FillRect({0.f, 0.f, 10.f, 10.f}, kBlack);
        g().EndFrame();
    }
    EXPECT_EQ(g().FrameCount(), start + 1 + static_cast<uint64_t>(frames));
    EXPECT_EQ(g().SpriteCacheSize(), 0u);
}

}  // namespace
