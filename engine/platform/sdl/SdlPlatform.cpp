// Window or offscreen set-up, event translation and frame pacing.
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/render/Graphics.h"

namespace engine {
namespace {

constexpr int kFallbackWidth = 405;
constexpr int kFallbackHeight = 720;

void FitToDisplay(int& w, int& h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        w = kFallbackWidth;
        h = kFallbackHeight;
        return;
    }
    const SdlPlatform::Size size = SdlPlatform::WindowSizeFor(usable.w, usable.h);
    w = size.width;
    h = size.height;
}

}  // namespace

SdlPlatform::Size SdlPlatform::WindowSizeFor(int usableWidth, int usableHeight) {
    float scale = std::min({1.f, kDisplayShare * static_cast<float>(usableHeight) / Screen::kSafeHeight,
                            kDisplayShare * static_cast<float>(usableWidth) / Screen::kSafeWidth});
    Size size{static_cast<int>(Screen::kSafeWidth * scale), static_cast<int>(Screen::kSafeHeight * scale)};
    // A display too small for the smallest window gets it all the same: the desktop may let it run past
    // the edge, but its labels stay readable.
    size.width = std::max(size.width, Graphics::kMinWindowWidth);
    size.height = std::max(size.height, Graphics::kMinWindowHeight);
    return size;
}

SdlPlatform::SdlPlatform(const Options& options) : options_(options) {}

// A failed Init needs no clean-up here: the destructor of p releases whatever had been made by
// then.
std::unique_ptr<SdlPlatform> SdlPlatform::Create(const Options& options) {
    std::unique_ptr<SdlPlatform> p(new SdlPlatform(options));
    if (!p->Init()) return nullptr;
    return p;
}

bool SdlPlatform::Init() {
    // The offscreen driver would load the system's EGL for every window, though only the software
    // renderer draws there: slow to start and it never frees what it allocates. Point it at nothing
    // while the window and renderer are made.
    struct EglOff {
        bool active = false;
        explicit EglOff(bool on) {
            if (on && !std::getenv("SDL_VIDEO_EGL_DRIVER")) active = ::setenv("SDL_VIDEO_EGL_DRIVER", "none", 0) == 0;
        }
        ~EglOff() {
            if (active) ::unsetenv("SDL_VIDEO_EGL_DRIVER");
        }
    } eglOff(options_.offscreen);

    const char* previousDriver = SDL_GetHint("SDL_VIDEODRIVER");
    std::string restore = previousDriver ? previousDriver : "";
    if (options_.offscreen) {
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentVideoDriver() &&
            std::string(SDL_GetCurrentVideoDriver()) != "offscreen") {
            Log::Error(std::string("Cannot use the offscreen driver: video already runs on ") +
                       SDL_GetCurrentVideoDriver());
            return false;
        }
        SDL_SetHint("SDL_VIDEODRIVER", "offscreen");
    }
    int rc = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The hint is process-wide; a later windowed platform must not inherit it.
    if (options_.offscreen) {
        if (previousDriver) SDL_SetHint("SDL_VIDEODRIVER", restore.c_str());
        else SDL_ResetHint("SDL_VIDEODRIVER");
    }
    if (rc != 0) {
        Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    videoStarted_ = true;

    int w = options_.windowWidth, h = options_.windowHeight;
    if (w <= 0 || h <= 0) {
        if (options_.offscreen) {
            w = static_cast<int>(Screen::kSafeWidth);
            h = static_cast<int>(Screen::kSafeHeight);
        } else {
            FitToDisplay(w, h);
        }
    }
    if (!options_.offscreen) {
        w = std::max(w, Graphics::kMinWindowWidth);
        h = std::max(h, Graphics::kMinWindowHeight);
    }
#ifdef __EMSCRIPTEN__
    // A resizable window would make SDL stretch the canvas over the whole page; the page letterboxes it.
    Uint32 flags = SDL_WINDOW_SHOWN;
#else
    Uint32 flags = options_.offscreen ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
#endif
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
#ifndef __EMSCRIPTEN__
    // The player's resizing stops at the smallest window too (an offscreen target is any size a test asks).
    if (!options_.offscreen) SDL_SetWindowMinimumSize(window_, Graphics::kMinWindowWidth, Graphics::kMinWindowHeight);
#endif
    if (!options_.offscreen) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, rflags);
        if (!renderer_) Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); using software");
    }
    if (!renderer_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        software_ = true;
    }
    if (!renderer_) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    graphics_ = std::make_unique<SdlGraphics>(renderer_);
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

// Undoes Init in reverse. The hook captures this, so it goes first, which means an engine still
// attached must be alive here. The graphics uses the renderer and the renderer draws to the
// window, hence the rest of the order.
SdlPlatform::~SdlPlatform() {
    Detach();
    graphics_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlPlatform::Attach(Engine& engine) {
    Detach();
    engine_ = &engine;
    hookId_ = engine.AddFrameHook(FramePhase::Input, [this] {
        PumpEvents();
        FollowOutput(*engine_);
        feed_.ApplyFrame(engine_->pointer());
    });
    FollowOutput(engine);
}

// Clearing both fields makes a second call do nothing, so Attach and the destructor can call it
// without checking.
void SdlPlatform::Detach() {
    if (engine_ && hookId_) engine_->RemoveFrameHook(hookId_);
    engine_ = nullptr;
    hookId_ = 0;
}

Screen SdlPlatform::ScreenForOutput() const {
    int w = 0, h = 0;
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return Screen();
    return Screen::ForOutput(w, h);
}

void SdlPlatform::FollowOutput(Engine& engine) {
    // The renderer's logical size at once, so the next event is read in the new screen's pixels.
    const Screen screen = ScreenForOutput();
    graphics_->SetScreen(screen);
    engine.SetScreen(screen);
}

Vec2 SdlPlatform::FromScreenTopLeft(float x, float y) const {
    const Rect b = graphics_->screen().Bounds();
    return {b.x + x, b.yMax() - y};
}

Vec2 SdlPlatform::WindowToLogical(float wx, float wy) const {
    float lx = wx, ly = wy;
    if (renderer_) SDL_RenderWindowToLogical(renderer_, static_cast<int>(std::lround(wx)),
                                             static_cast<int>(std::lround(wy)), &lx, &ly);
    return FromScreenTopLeft(lx, ly);
}

bool SdlPlatform::RendererHasLogicalSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_RenderGetLogicalSize(renderer_, &w, &h);
    return w > 0 && h > 0;
}

void SdlPlatform::PointerFromMouse(PointerFeed::Kind kind, uint32_t windowId, int x, int y) {
    // The renderer's watch rewrites only its own window's mouse events; anything else is still in window pixels.
    if (RendererHasLogicalSize() && windowId == SDL_GetWindowID(window_))
        feed_.Push(kind, FromScreenTopLeft(static_cast<float>(x), static_cast<float>(y)));
    else
        feed_.Push(kind, WindowToLogical(static_cast<float>(x), static_cast<float>(y)));
}

void SdlPlatform::PointerFromFinger(PointerFeed::Kind kind, float x, float y) {
    if (RendererHasLogicalSize()) {
        const Screen& screen = graphics_->screen();
        feed_.Push(kind, FromScreenTopLeft(x * screen.Width(), y * screen.Height()));
        return;
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    feed_.Push(kind, WindowToLogical(x * static_cast<float>(ww), y * static_cast<float>(wh)));
}

bool SdlPlatform::FingerInLetterbox(float x, float y) const {
    if (!RendererHasLogicalSize()) return false;
    // SDL clamps a finger outside the drawn area to 0 or 1; only an axis with bars has an outside.
    SDL_Rect vp{};
    SDL_RenderGetViewport(renderer_, &vp);
    bool sideBars = vp.x > 0, endBars = vp.y > 0;
    // A touch exactly on the edge of a barred axis counts as outside. On an axis without bars, 0
    // and 1 are ordinary edge positions.
    return (sideBars && (x <= 0.f || x >= 1.f)) || (endBars && (y <= 0.f || y >= 1.f));
}

void SdlPlatform::HandleEvent(const SDL_Event& e) {
    using Kind = PointerFeed::Kind;
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    // A copy runs, so the callback may replace or clear itself.
                    if (onPixelsLost) {
                        auto lost = onPixelsLost;
                        lost();
                    }
                    break;
                default:
                    break;
            }
            break;
        // SDL also reports each touch as a mouse event from SDL_TOUCH_MOUSEID; the finger events are used.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (source_ != Source::None) break;
            source_ = Source::Mouse;
            PointerFromMouse(Kind::Down, e.button.windowID, e.button.x, e.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // Only a press that was accepted is released, so a mouse button ignored during a touch
            // sends no stray Up.
            if (source_ != Source::Mouse) break;
            source_ = Source::None;
            PointerFromMouse(Kind::Up, e.button.windowID, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            // Moves pass with no button held as well, so hovering reaches the feed.
            if (e.motion.which == SDL_TOUCH_MOUSEID || source_ == Source::Finger) break;
            PointerFromMouse(Kind::Move, e.motion.windowID, e.motion.x, e.motion.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A second finger while the first is down is ignored, and so is its release.
            if (e.type == SDL_FINGERDOWN) {
                // A touch refused here leaves the source unchanged, so its later motion and
                // release fail the check below and are dropped too.
                if (source_ != Source::None || FingerInLetterbox(e.tfinger.x, e.tfinger.y)) break;
                source_ = Source::Finger;
                finger_ = e.tfinger.fingerId;
            } else if (source_ != Source::Finger || e.tfinger.fingerId != finger_) {
                break;
            }
            Kind kind = e.type == SDL_FINGERDOWN ? Kind::Down : (e.type == SDL_FINGERUP ? Kind::Up : Kind::Move);
            if (kind == Kind::Up) source_ = Source::None;
            PointerFromFinger(kind, e.tfinger.x, e.tfinger.y);
            break;
        }
        default:
            break;
    }
}

void SdlPlatform::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void SdlPlatform::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

// Measures from the end of the previous call, so the time covers the tick, the present and any
// sleep. An overlong frame is reported as it was, and later frames are not shortened to catch up.
float SdlPlatform::PaceFrame() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t now = SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - lastCounter_) / freq;
    if (options_.pace && elapsed < kFrameSeconds) {
        // Truncated to whole milliseconds: 6.7 ms left sleeps for 6, and less than 1 ms does not
        // sleep.
        auto ms = static_cast<Uint32>((kFrameSeconds - elapsed) * 1000.0);
        if (ms > 0) SDL_Delay(ms);
        // Read again because a sleep can overrun, and the next tick should get the time that
        // really passed.
        now = SDL_GetPerformanceCounter();
        elapsed = static_cast<double>(now - lastCounter_) / freq;
    }
    lastCounter_ = now;
    // The floor of 0.1 ms keeps the next tick from a zero time step.
    lastFrameSeconds_ = static_cast<float>(std::max(elapsed, 1e-4));
    return lastFrameSeconds_;
}

// When attached, a quit event is seen inside Tick, so that frame is still drawn and presented
// before false is returned.
bool SdlPlatform::Step(Engine& engine) {
    engine.Tick(lastFrameSeconds_);
    Present();
    PaceFrame();
    return !quit_;
}

bool SdlPlatform::SaveScreenshot(const std::string& pngPath) { return graphics_->SaveScreenshot(pngPath); }

}  // namespace engine
