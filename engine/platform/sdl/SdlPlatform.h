// The SDL window (or the offscreen target for headless screenshots), its renderer, the event pump that
// turns mouse and first-finger touch into the one pointer, presenting and 60 fps frame pacing.
// The platform is the one place that reads the real clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Vec2.h"
#include "engine/platform/PointerFeed.h"
#include "engine/render/Screen.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Engine;
class SdlGraphics;

class SdlPlatform {
public:
    struct Options {
        // SDL's offscreen video driver and the software renderer: no display needed.
        bool offscreen = false;
        // Window size in screen pixels; 0 fits the safe area into the display (offscreen: the safe area's size).
        // A window (not an offscreen target) is never smaller than Graphics::kMinWindowWidth x kMinWindowHeight:
        // that is its minimum size, which the player's resizing keeps to as well.
        int windowWidth = 0;
        int windowHeight = 0;
        std::string title = "Zorvale";
        bool vsync = true;
        // Sleep out the rest of each 1/60 s in PaceFrame (offscreen runs usually go as fast as they can).
        bool pace = true;
    };

    static constexpr float kFrameSeconds = 1.f / 60.f;
    // The share of the display's usable area a new window may take: room for the panels and the title bar.
    static constexpr float kDisplayShare = 0.9f;

    struct Size {
        int width = 0;
        int height = 0;
    };
    // The window a display with that usable area opens: the screen at the largest scale up to 1 that fits
    // kDisplayShare of it, and never below the smallest window.
    static Size WindowSizeFor(int usableWidth, int usableHeight);

    // nullptr and a logged error when SDL, the window or every renderer fails.
    static std::unique_ptr<SdlPlatform> Create(const Options& options);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    SdlGraphics& graphics() { return *graphics_; }
    SDL_Window* window() const { return window_; }
    bool IsOffscreen() const { return options_.offscreen; }
    bool IsSoftwareRenderer() const { return software_; }
    // Whether what was drawn is still on the target after Present: the offscreen target and the
    // software renderer's window surface keep it; an accelerated renderer's back buffer does not.
    bool KeepsPixels() const { return options_.offscreen || software_; }
    // Called from HandleEvent when the window's pixels may have gone (resized, exposed, restored, shown):
    // the next frame must be drawn in full. It may replace or clear itself while it runs.
    std::function<void()> onPixelsLost;

    // Reads SDL's events into the pointer feed and applies this frame's pointer to engine.pointer(), in
    // the engine's Input phase; there, after the events, the engine's screen follows the output's shape
    // (Screen::ForOutput of the renderer's output size: a resized window changes it before the frame's
    // update, and the frame is drawn for it). The engine must outlive the attachment (Detach or destroy the platform first).
    void Attach(Engine& engine);
    void Detach();
    // Drains SDL's event queue: window close asks to quit; mouse and touch become pointer events.
    void PumpEvents();
    // Takes an event as SDL's queue delivers it. While the renderer has its logical size (SdlGraphics sets
    // the screen's), the renderer's own event watch has already rewritten the pointer events of this window:
    // mouse x, y are whole logical pixels measured from the top-left of the drawn area (negative or past
    // the screen's size in the letterbox bars), finger x, y are 0..1 across the drawn area, clamped to its
    // edge. Only the move to the safe area's origin and the flip to y up are left to do then. Without a logical size, or for a mouse event of no window,
    // mouse x, y are window pixels and finger x, y are 0..1 across the window, converted here.
    // A finger that comes down in a letterbox bar is ignored, as a mouse press there lands outside
    // the screen and hits nothing; a held finger sliding into a bar stays at the edge.
    void HandleEvent(const SDL_Event& event);
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    // Scripted input goes through the same queue as the mouse (see PointerFeed::Inject).
    void InjectPointer(Vec2 logicalPosition, bool down) { feed_.Inject(logicalPosition, down); }
    PointerFeed& pointerFeed() { return feed_; }

    // Real window pixels (not the already converted positions of events) to logical screen pixels,
    // in the safe area's coordinates (origin its bottom-left, y up); letterbox bars lie outside the screen.
    Vec2 WindowToLogical(float windowX, float windowY) const;
    // The screen the renderer's output size asks for now.
    Screen ScreenForOutput() const;
    // Gives that screen to the graphics and to the engine (the attached engine's, every frame; a host
    // that drives an unattached offscreen target calls it itself).
    void FollowOutput(Engine& engine);

    void Present();
    // Waits out the rest of the frame budget when pacing, then returns the real seconds since the last call.
    float PaceFrame();
    // One windowed frame: tick the engine by the last real frame time, present, pace. False once quit.
    bool Step(Engine& engine);

    // Call between the engine's Tick and Present.
    bool SaveScreenshot(const std::string& pngPath);

private:
    explicit SdlPlatform(const Options& options);
    bool Init();
    bool RendererHasLogicalSize() const;
    // A point in logical pixels from the drawn screen's top-left corner, in the safe area's coordinates.
    Vec2 FromScreenTopLeft(float x, float y) const;
    void PointerFromMouse(PointerFeed::Kind kind, uint32_t windowId, int x, int y);
    void PointerFromFinger(PointerFeed::Kind kind, float x, float y);
    bool FingerInLetterbox(float x, float y) const;

    Options options_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    std::unique_ptr<SdlGraphics> graphics_;
    PointerFeed feed_;
    Engine* engine_ = nullptr;
    int hookId_ = 0;
    bool quit_ = false;

    enum class Source { None, Mouse, Finger };
    Source source_ = Source::None;
    int64_t finger_ = 0;

    uint64_t lastCounter_ = 0;
    float lastFrameSeconds_ = kFrameSeconds;
};

}  // namespace engine
