// Event translation on the offscreen platform: mouse and first finger to the one pointer in logical
// coordinates, synthetic and second-finger events ignored, window close quits, window events that lose
// the pixels reported; the window's size on a display, and its minimum.
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace engine;

namespace {

// The default mouse id of 0 is an ordinary mouse; SDL_TOUCH_MOUSEID marks the events SDL makes up
// from touches. Coordinates are window pixels with y down, and every field not set here stays
// zero, the window id included.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Touch positions are fractions of the window, 0 to 1 with y down, so on the 720 x 1280 target
// 0.5, 0.25 is pixel 360, 320. The id tells the held finger from later ones.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The tests hand events straight to HandleEvent instead of SDL's queue, then call Frame to see
// what one frame makes of them.
class SdlPlatformEvents : public enginetest::OffscreenTest {
protected:
    // Applies what the feed has gathered since the last call. The state lives in the fixture
    // because position and isDown carry over from frame to frame; the caller gets a copy, so an
    // earlier result does not change under it.
    PointerState Frame() {
        platform->pointerFeed().ApplyFrame(state);
        return state;
    }
    PointerState state;
};

TEST_F(SdlPlatformEvents, MouseBecomesThePointerInLogicalPixelsWithYUp) {
    platform->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    PointerState s = Frame();
    EXPECT_TRUE(s.pressedThisFrame);
    EXPECT_TRUE(s.isDown);
    // The y axis is flipped against the 1280 px height: 1280 - 200 = 1080. One window pixel is one
    // logical pixel at this size, so x is unchanged and exact comparison works.
    EXPECT_EQ(s.position, (Vec2{100.f, 1080.f}));

    platform->HandleEvent(Mouse(SDL_MOUSEMOTION, 150, 250));
    s = Frame();
    EXPECT_FALSE(s.pressedThisFrame);
    EXPECT_TRUE(s.movedThisFrame);
    EXPECT_EQ(s.position, (Vec2{150.f, 1030.f}));

    // The release comes at the point of the last motion, which is why movedThisFrame must be false
    // below.
    platform->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 150, 250));
    s = Frame();
    EXPECT_TRUE(s.releasedThisFrame);
    EXPECT_FALSE(s.isDown);
    EXPECT_FALSE(s.movedThisFrame);
}

TEST_F(SdlPlatformEvents, OnlyTheFirstFingerCountsAndTouchMouseDuplicatesAreIgnored) {
    platform->HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    // SDL's mouse copy of the same touch: 0.5 * 720 = 360 and 0.25 * 1280 = 320. The logical y is
    // then 1280 - 320 = 960.
    platform->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 360, 320, SDL_TOUCH_MOUSEID));
    PointerState s = Frame();
    EXPECT_TRUE(s.pressedThisFrame);
    EXPECT_EQ(s.position, (Vec2{360.f, 960.f}));

    // A second finger and the mouse are ignored while the first finger is held.
    platform->HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    // Finger 8 goes through a whole down, move and up, so neither its motion nor its release may
    // be taken for finger 7's.
    platform->HandleEvent(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
    platform->HandleEvent(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
    platform->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    platform->HandleEvent(Mouse(SDL_MOUSEMOTION, 20, 20));
    s = Frame();
    EXPECT_TRUE(s.isDown);
    EXPECT_FALSE(s.movedThisFrame);
    EXPECT_FALSE(s.releasedThisFrame);
    EXPECT_EQ(s.position, (Vec2{360.f, 960.f}));

    platform->HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f));
    s = Frame();
    EXPECT_TRUE(s.movedThisFrame);
    // 0.75 * 720 = 540 across, and 1280 - 0.5 * 1280 = 640 up.
    EXPECT_EQ(s.position, (Vec2{540.f, 640.f}));
    platform->HandleEvent(Finger(SDL_FINGERUP, 7, 0.75f, 0.5f));
    // The mouse copy of the release arrives after the finger has already let go, when no held
    // finger is there to mask it; its id alone marks it as a duplicate.
    platform->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 540, 640, SDL_TOUCH_MOUSEID));
    s = Frame();
    EXPECT_TRUE(s.releasedThisFrame);
    EXPECT_FALSE(s.isDown);
    // The mouse may press again now.
    platform->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0));
    EXPECT_TRUE(Frame().pressedThisFrame);
}

TEST_F(SdlPlatformEvents, WindowCloseAndQuitAskToQuit) {
    EXPECT_FALSE(platform->QuitRequested());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    platform->HandleEvent(e);
    EXPECT_TRUE(platform->QuitRequested());
}

TEST_F(SdlPlatformEvents, WindowEventsThatLosePixelsAreReportedAndTheListenerMayClearItself) {
    EXPECT_TRUE(platform->KeepsPixels()) << "the offscreen target keeps what was drawn";
    int lost = 0;
    platform->onPixelsLost = [&lost] { ++lost; };
    for (Uint8 kind : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESIZED,
                       SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_MAXIMIZED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        platform->HandleEvent(e);
    }
    // Moving a window leaves its contents intact, so this event must not add to the count: six
    // kinds above, six calls.
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    platform->HandleEvent(moved);
    EXPECT_EQ(lost, 6);
    EXPECT_FALSE(platform->QuitRequested());

    // A listener that clears itself while it runs: it ran once, and nothing runs after.
    platform->onPixelsLost = [this, &lost] {
        // The counter is raised before the listener is cleared, because the assignment may destroy
        // the running closure together with its captures.
        ++lost;
        platform->onPixelsLost = nullptr;
    };
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    platform->HandleEvent(exposed);
    platform->HandleEvent(exposed);
    // Six from the loop and one from the first of the two exposures; the second finds no listener.
    EXPECT_EQ(lost, 7);
}

TEST_F(SdlPlatformEvents, AttachedPlatformWritesTheEnginePointerEachFrame) {
    platform->Attach(eng);
    // Injected positions are already logical with y up, so 200, 300 comes out unchanged, with no
    // flip as for mouse events.
    platform->InjectPointer({200.f, 300.f}, true);
    platform->InjectPointer({200.f, 300.f}, false);  // a tap within one frame still spans two
    eng.Tick(1.f / 60.f);
    EXPECT_TRUE(eng.pointer().pressedThisFrame);
    EXPECT_EQ(eng.pointer().position, (Vec2{200.f, 300.f}));
    eng.Tick(1.f / 60.f);
    EXPECT_TRUE(eng.pointer().releasedThisFrame);
    EXPECT_FALSE(eng.pointer().pressedThisFrame);
    // The third tick has no input left: the released flag lasts a single frame.
    eng.Tick(1.f / 60.f);
    EXPECT_FALSE(eng.pointer().releasedThisFrame);
    // Detached explicitly, so the platform and the engine are no longer tied together when the
    // test is torn down.
    platform->Detach();
}

TEST(SdlPlatformWindow, SmallerWindowScalesIntoTheLogicalScreen) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlPlatform::Options o;
    o.offscreen = true;
    o.windowWidth = 360;
    o.windowHeight = 640;
    auto p = SdlPlatform::Create(o);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsSoftwareRenderer());
    // The window is half the logical size, so window pixels double: 180 * 2 = 360, and 1280 - 320
    // * 2 = 640. The tolerance of 2 is one window pixel in logical units.
    Vec2 centre = p->WindowToLogical(180.f, 320.f);
    EXPECT_NEAR(centre.x, 360.f, 2.f);
    EXPECT_NEAR(centre.y, 640.f, 2.f);
    // The window's bottom-left corner is the logical origin, since window y runs down and logical
    // y runs up.
    Vec2 corner = p->WindowToLogical(0.f, 640.f);
    EXPECT_NEAR(corner.x, 0.f, 2.f);
    EXPECT_NEAR(corner.y, 0.f, 2.f);
    auto frame = p->graphics().CaptureFrame();
    ASSERT_TRUE(frame);
    // A captured frame has the size of the real output, not of the 720 x 1280 logical screen.
    EXPECT_EQ(frame->width, 360);
    EXPECT_EQ(frame->height, 640);
}

TEST(SdlPlatformWindow, ANewWindowTakesNinetyPercentOfTheDisplayUpToFullSizeAndNeverLessThanTheSmallestWindow) {
    struct Case {
        int usableWidth, usableHeight;
        SdlPlatform::Size expected;
    };
    // Ninety percent of the height gives the size when height is the limit: 1050 * 0.9 = 945, and
    // 945 * 720 / 1280 = 531.6, cut to 531. For 768 it is 691 and 388. A height of 720 gives only
    // 648, and a width of 400 only 360, so both are raised to the minimum.
    const Case cases[] = {
        {3840, 2100, {720, 1280}},  // room to spare: full size, never larger
        {1080, 1920, {720, 1280}},  // a portrait display
        {1920, 1050, {531, 945}},   // a desktop under its panel: by the height
        {1366, 768, {388, 691}},    // the small laptop: exactly the smallest window
        {1366, 720, {388, 691}},    // under the laptop's panel: raised to the smallest window
        {800, 480, {388, 691}},     // smaller still
        {400, 2000, {388, 691}},    // narrow: by the width, then raised
    };
    for (const Case& c : cases) {
        const SdlPlatform::Size size = SdlPlatform::WindowSizeFor(c.usableWidth, c.usableHeight);
        EXPECT_EQ(size.width, c.expected.width) << c.usableWidth << " x " << c.usableHeight;
        EXPECT_EQ(size.height, c.expected.height) << c.usableWidth << " x " << c.usableHeight;
    }
}

TEST(SdlPlatformWindow, AWindowOpensAndResizesNoSmallerThanTheSmallestWindowWhileAnOffscreenTargetMayBeAnySize) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A shown window on the offscreen driver would load the system's EGL, which it never frees.
    ::setenv("SDL_VIDEO_EGL_DRIVER", "none", 1);
    SdlPlatform::Options o;
    // Below the minimum in both directions, so the same request shows the clamp for a real window
    // and its absence for an offscreen target.
    o.windowWidth = 300;
    o.windowHeight = 500;
    o.vsync = false;
    o.pace = false;
    {
        // This window is destroyed at the end of the block, before the EGL override is removed.
        auto window = SdlPlatform::Create(o);
        ASSERT_NE(window, nullptr);
        int w = 0, h = 0;
        SDL_GetWindowSize(window->window(), &w, &h);
        EXPECT_EQ(w, Graphics::kMinWindowWidth);
        EXPECT_EQ(h, Graphics::kMinWindowHeight);
        SDL_GetWindowMinimumSize(window->window(), &w, &h);
        EXPECT_EQ(w, Graphics::kMinWindowWidth);
        EXPECT_EQ(h, Graphics::kMinWindowHeight);
        // SDL itself holds later resizes to the minimum size set on the window, so asking for less
        // cannot shrink it past that.
        SDL_SetWindowSize(window->window(), 200, 360);
        SDL_GetWindowSize(window->window(), &w, &h);
        EXPECT_GE(w, Graphics::kMinWindowWidth);
        EXPECT_GE(h, Graphics::kMinWindowHeight);
    }
    ::unsetenv("SDL_VIDEO_EGL_DRIVER");

    // The options are reused with only this flag changed, so the different size below comes from
    // it alone.
    o.offscreen = true;
    auto target = SdlPlatform::Create(o);
    ASSERT_NE(target, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(target->window(), &w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 500);
}

}  // namespace
