// Taps on the offscreen window land on what is drawn under them, at any window size and after a resize.
// Events go through SDL's own queue, so the renderer's event watch rewrites them as it does for real input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace engine;

namespace {

struct WindowSize {
    int w, h;
};
void PrintTo(const WindowSize& s, std::ostream* os) { *os << s.w << "x" << s.h; }

// Where the screen sits in a window: the screen the window's shape gives (as tall as 9 : 21, as wide as
// 3 : 4), as large as fits, the bars (past those shapes) shared equally either side.
struct Letterbox {
    Rect screen;
    float scale, left, top;
    explicit Letterbox(WindowSize s)
        : screen(Screen::ForOutput(s.w, s.h).Bounds()),
          scale(std::min(static_cast<float>(s.w) / screen.width, static_cast<float>(s.h) / screen.height)),
          left((static_cast<float>(s.w) - screen.width * scale) / 2.f),
          top((static_cast<float>(s.h) - screen.height * scale) / 2.f) {}
    float X(Vec2 logical) const { return left + (logical.x - screen.x) * scale; }
    float Y(Vec2 logical) const { return top + (screen.yMax() - logical.y) * scale; }
    SDL_Point Pixel(Vec2 logical) const {
        return {static_cast<int>(std::floor(X(logical))), static_cast<int>(std::floor(Y(logical)))};
    }
    // One window pixel, plus SDL's rounding of mouse positions to whole logical pixels.
    float Tolerance() const { return 1.f + 1.f / scale; }
};

// Three cards side by side across the middle of the safe area, touching, as the pet choice lays them out:
// anchored to the canvas's centre, so they stay where the safe area is at every screen shape.
constexpr float kCardWidth = 240.f;
constexpr float kCardBottom = 540.f, kCardHeight = 200.f;
const std::array<Color, 3> kCardColours{Color{1.f, 0.f, 0.f}, Color{0.f, 1.f, 0.f}, Color{0.f, 0.f, 1.f}};
Vec2 CardCentre(int i) { return {kCardWidth * (static_cast<float>(i) + 0.5f), kCardBottom + kCardHeight / 2.f}; }

class SdlPlatformTaps : public ::testing::Test {
protected:
    void Open(WindowSize size) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlPlatform::Options o;
        o.offscreen = true;
        o.pace = false;
        o.windowWidth = size.w;
        o.windowHeight = size.h;
        platform = SdlPlatform::Create(o);
        ASSERT_NE(platform, nullptr);
        renderer = std::make_unique<RenderSystem>(eng, platform->graphics(), false);
        eng.CreateGameObject("Main Camera")->AddComponent<Camera>()->SetBackgroundColor(Color::Black());
        ui = std::make_unique<UiSystem>(eng);
        renderer->AddOverlayPass(0, [this](Graphics& g) { ui->Draw(g); });
        GameObject* canvas = eng.CreateGameObject("canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 3; ++i) {
            GameObject* card = eng.CreateGameObject("card" + std::to_string(i), &canvas->transform());
            auto* rt = card->AddComponent<RectTransform>();
            rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, {kCardWidth, kCardHeight});
            rt->SetScreenPosition({kCardWidth * static_cast<float>(i), kCardBottom});
            card->AddComponent<Image>()->SetColor(kCardColours[static_cast<size_t>(i)]);
            card->AddComponent<Button>()->onClick().AddListener([this, i] { ++clicks[static_cast<size_t>(i)]; });
        }
        platform->Attach(eng);
        Frame();  // takes the window's own start-up events
    }
    void TearDown() override {
        if (platform) platform->Detach();
        ui.reset();
        renderer.reset();
        platform.reset();
    }

    void Frame() { eng.Tick(1.f / 60.f); }
    Uint32 WindowId() const { return SDL_GetWindowID(platform->window()); }

    void PushMouse(Uint32 type, SDL_Point at, Uint32 windowId) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId;
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = at.x;
            e.motion.y = at.y;
        } else {
            e.button.windowID = windowId;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = at.x;
            e.button.y = at.y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void PushMouse(Uint32 type, SDL_Point at) { PushMouse(type, at, WindowId()); }
    // x, y as a touch screen reports them: 0..1 across the whole window.
    void PushFinger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 1;
        e.tfinger.windowID = WindowId();
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1.f;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void PushFinger(Uint32 type, WindowSize size, const Letterbox& box, Vec2 logical) {
        PushFinger(type, box.X(logical) / static_cast<float>(size.w), box.Y(logical) / static_cast<float>(size.h));
    }

    // The colour of one real window pixel, bars included, after drawing a frame.
    Color DrawnAt(SDL_Point p) {
        renderer->Render();
        platform->Present();
        SDL_Surface* s = SDL_GetWindowSurface(platform->window());
        if (!s || s->format->BytesPerPixel != 4 || p.x < 0 || p.y < 0 || p.x >= s->w || p.y >= s->h) {
            ADD_FAILURE() << "cannot read window pixel " << p.x << "," << p.y;
            return Color::Clear();
        }
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        Uint32 px = 0;
        std::memcpy(&px, static_cast<const Uint8*>(s->pixels) + p.y * s->pitch + p.x * 4, 4);
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(px, s->format, &r, &g, &b);
        return Color::FromRGBA8(r, g, b);
    }

    // Taps each card where it is drawn, with the mouse and then a finger, checking the pointer the engine
    // sees and that exactly that card takes the click.
    void TapEveryCard(WindowSize size) {
        const Letterbox box(size);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("card " + std::to_string(i));
            const Vec2 at = CardCentre(i);
            ASSERT_TRUE(enginetest::Near(DrawnAt(box.Pixel(at)), kCardColours[static_cast<size_t>(i)], 0.1f))
                << "the card is not drawn where the letterbox puts it";
            std::array<int, 3> want{};
            want[static_cast<size_t>(i)] = 1;

            clicks = {};
            PushMouse(SDL_MOUSEBUTTONDOWN, box.Pixel(at));
            Frame();
            EXPECT_TRUE(eng.pointer().pressedThisFrame);
            EXPECT_NEAR(eng.pointer().position.x, at.x, box.Tolerance());
            EXPECT_NEAR(eng.pointer().position.y, at.y, box.Tolerance());
            const Vec2 moved = at + Vec2{6.f, -4.f};
            PushMouse(SDL_MOUSEMOTION, box.Pixel(moved));
            Frame();
            EXPECT_NEAR(eng.pointer().position.x, moved.x, box.Tolerance());
            EXPECT_NEAR(eng.pointer().position.y, moved.y, box.Tolerance());
            PushMouse(SDL_MOUSEBUTTONUP, box.Pixel(moved));
            Frame();
            EXPECT_EQ(clicks, want) << "mouse";

            clicks = {};
            PushFinger(SDL_FINGERDOWN, size, box, at);
            Frame();
            EXPECT_TRUE(eng.pointer().pressedThisFrame);
            EXPECT_NEAR(eng.pointer().position.x, at.x, box.Tolerance());
            EXPECT_NEAR(eng.pointer().position.y, at.y, box.Tolerance());
            PushFinger(SDL_FINGERUP, size, box, at);
            Frame();
            EXPECT_EQ(clicks, want) << "finger";
        }
    }

    Engine eng;
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<RenderSystem> renderer;
    std::unique_ptr<UiSystem> ui;
    std::array<int, 3> clicks{};
};

class SdlPlatformTapsAtSize : public SdlPlatformTaps, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(SdlPlatformTapsAtSize, MouseAndFingerHitTheCardDrawnUnderThem) {
    Open(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    TapEveryCard(GetParam());
}

// The window sizes a 1366 x 768 desktop and a phone give, phone shapes of 9 : 19.5 and 9 : 21 (the screen
// taller), 3 : 4 and square (wider; the square one with bars), and one wider than tall.
INSTANTIATE_TEST_SUITE_P(Windows, SdlPlatformTapsAtSize,
                         ::testing::Values(WindowSize{720, 1280}, WindowSize{388, 691}, WindowSize{546, 972},
                                           WindowSize{400, 867}, WindowSize{400, 933}, WindowSize{600, 800},
                                           WindowSize{700, 700}, WindowSize{900, 1300}, WindowSize{1200, 700}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST_F(SdlPlatformTaps, AfterAResizeTheHitAreasFollowTheDrawing) {
    Open({546, 972});
    ASSERT_FALSE(HasFatalFailure());
    TapEveryCard({546, 972});
    for (WindowSize next : {WindowSize{900, 1300}, WindowSize{1200, 700}, WindowSize{388, 691}}) {
        SCOPED_TRACE(std::to_string(next.w) + "x" + std::to_string(next.h));
        // The offscreen driver reports the new size as SDL_WINDOWEVENT_SIZE_CHANGED, which the renderer's
        // watch turns into a new viewport; the platform takes the event on the next frame.
        SDL_SetWindowSize(platform->window(), next.w, next.h);
        Frame();
        SDL_Renderer* r = SDL_GetRenderer(platform->window());
        int ow = 0, oh = 0;
        float sx = 0.f, sy = 0.f;
        SDL_GetRendererOutputSize(r, &ow, &oh);
        SDL_RenderGetScale(r, &sx, &sy);
        ASSERT_EQ(ow, next.w);
        ASSERT_EQ(oh, next.h);
        ASSERT_NEAR(sx, Letterbox(next).scale, 1e-3f) << "the renderer did not take the resize";
        TapEveryCard(next);
    }
}

TEST_F(SdlPlatformTaps, TapsInTheLetterboxBarsHitNothing) {
    const WindowSize size{1200, 700};
    Open(size);
    ASSERT_FALSE(HasFatalFailure());
    const Letterbox box(size);
    const float midY = box.Y(CardCentre(0));
    const int barY = static_cast<int>(midY);
    ASSERT_TRUE(enginetest::Near(DrawnAt({static_cast<int>(box.left / 2.f), barY}), Color::Black()));

    // A mouse click in either bar, level with the cards at the screen's edges, lands off the screen.
    for (int x : {static_cast<int>(box.left / 2.f), static_cast<int>(box.left) - 2,
                  static_cast<int>(box.X({box.screen.xMax(), 0.f})) + 2, size.w - 5}) {
        SCOPED_TRACE("mouse at window x " + std::to_string(x));
        PushMouse(SDL_MOUSEBUTTONDOWN, {x, barY});
        Frame();
        const float lx = eng.pointer().position.x;
        EXPECT_TRUE(lx < box.screen.x || lx > box.screen.xMax()) << lx;
        PushMouse(SDL_MOUSEBUTTONUP, {x, barY});
        Frame();
    }
    EXPECT_EQ(clicks, (std::array<int, 3>{}));

    // A finger coming down in a bar is not a press at all.
    PushFinger(SDL_FINGERDOWN, box.left / 2.f / static_cast<float>(size.w), midY / static_cast<float>(size.h));
    Frame();
    EXPECT_FALSE(eng.pointer().pressedThisFrame);
    EXPECT_FALSE(eng.pointer().isDown);
    PushFinger(SDL_FINGERUP, box.left / 2.f / static_cast<float>(size.w), midY / static_cast<float>(size.h));
    Frame();
    EXPECT_FALSE(eng.pointer().releasedThisFrame);
    EXPECT_EQ(clicks, (std::array<int, 3>{}));

    // One that comes down on the screen and slides into a bar stays at the edge.
    PushFinger(SDL_FINGERDOWN, size, box, CardCentre(0));
    Frame();
    EXPECT_TRUE(eng.pointer().isDown);
    PushFinger(SDL_FINGERMOTION, 10.f / static_cast<float>(size.w), midY / static_cast<float>(size.h));
    Frame();
    EXPECT_NEAR(eng.pointer().position.x, box.screen.x, box.Tolerance());
    EXPECT_NEAR(eng.pointer().position.y, CardCentre(0).y, box.Tolerance());
    PushFinger(SDL_FINGERUP, 10.f / static_cast<float>(size.w), midY / static_cast<float>(size.h));
    Frame();
    EXPECT_TRUE(eng.pointer().releasedThisFrame);
}

TEST_F(SdlPlatformTaps, EventsSdlLeftInWindowPixelsAreConvertedHere) {
    const WindowSize size{546, 972};
    Open(size);
    ASSERT_FALSE(HasFatalFailure());
    const Letterbox box(size);

    // A mouse event of no window passes the renderer's watch untouched.
    PushMouse(SDL_MOUSEBUTTONDOWN, box.Pixel(CardCentre(2)), 0);
    Frame();
    EXPECT_NEAR(eng.pointer().position.x, CardCentre(2).x, box.Tolerance());
    EXPECT_NEAR(eng.pointer().position.y, CardCentre(2).y, box.Tolerance());
    PushMouse(SDL_MOUSEBUTTONUP, box.Pixel(CardCentre(2)), 0);
    Frame();
    EXPECT_EQ(clicks, (std::array<int, 3>{0, 0, 1}));

    // With no logical size the renderer draws in window pixels, and the pointer follows.
    SDL_RenderSetLogicalSize(SDL_GetRenderer(platform->window()), 0, 0);
    // Measured from the top-left of the screen drawn, which reaches past the safe area at this shape.
    const Rect drawn = platform->graphics().screen().Bounds();
    const Vec2 want{drawn.x + 100.f, drawn.yMax() - 200.f};
    EXPECT_EQ(platform->WindowToLogical(100.f, 200.f), want);
    PushMouse(SDL_MOUSEBUTTONDOWN, {100, 200});
    Frame();
    EXPECT_NEAR(eng.pointer().position.x, want.x, 1.f);
    EXPECT_NEAR(eng.pointer().position.y, want.y, 1.f);
    PushMouse(SDL_MOUSEBUTTONUP, {100, 200});
    Frame();
    PushFinger(SDL_FINGERDOWN, 100.f / static_cast<float>(size.w), 200.f / static_cast<float>(size.h));
    Frame();
    EXPECT_TRUE(eng.pointer().pressedThisFrame);
    EXPECT_NEAR(eng.pointer().position.x, want.x, 1.f);
    EXPECT_NEAR(eng.pointer().position.y, want.y, 1.f);
    PushFinger(SDL_FINGERUP, 100.f / static_cast<float>(size.w), 200.f / static_cast<float>(size.h));
    Frame();
}

}  // namespace
