// Start-up and teardown of the game for frame benches, in the order the program host uses.
#include "bench/support/GameSceneRig.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/render/Graphics.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RetainedGraphics.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/GameScenes.h"

namespace zorvalebench {

namespace {
// Every tick advances the game by the same step however long it really took, so 120 frames are
// always two seconds of game time.
constexpr float kFrame = 1.f / 60.f;
}

// Process-wide settings come first, then the platform, the save, and the engine with its scenes.
// If there is no target it stops early with the later members null, so check Error() before
// running a frame.
GameSceneRig::GameSceneRig(uint64_t seed, const engine::DateTime& now,
                           const std::function<void(engine::PreferenceStore&)>& fill, RigRedraw redraw) {
    engine::Log::SetStderrEnabled(false);
    // Read before it is replaced, so the destructor can put it back.
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(ZORVALE_TEST_ASSETS);
    engine::Random::Global().Seed(seed);
    engine::LocalClock::Global().Set(now);
    engine::SdlPlatform::Options options;
    options.offscreen = true;
    options.pace = false;
    // ZORVALE_BENCH_SIZE=720x1560: the target (and so the screen) of a taller or wider display.
    if (const char* size = std::getenv("ZORVALE_BENCH_SIZE"); size && std::sscanf(size, "%dx%d", &options.windowWidth,
                                                                                    &options.windowHeight) != 2) {
        // A value such as "720" fills in the width alone, so both are reset rather than using half
        // a size.
        options.windowWidth = options.windowHeight = 0;
    }
    platform_ = engine::SdlPlatform::Create(options);
    if (!platform_) {
        error_ = "no offscreen SDL target";
        return;
    }
    store_ = engine::PreferenceStore::InMemory();
    // The save has to be written before the start scene loads from the store.
    if (fill) fill(*store_);
    audio_ = std::make_unique<engine::AudioSystem>();
    // Draw calls pass through the recorder, then the retained graphics if asked for, then the
    // platform. With the recorder outermost, it gets the game's calls before the retained layer
    // handles them.
    engine::Graphics* target = &platform_->graphics();
    if (redraw == RigRedraw::Retained) {
        retained_ = std::make_unique<engine::RetainedGraphics>(platform_->graphics());
        target = retained_.get();
    }
    recorder_ = std::make_unique<RecordingGraphics>(*target);
    engine_ = std::make_unique<engine::Engine>();
    platform_->FollowOutput(*engine_);
    // Drawn from a hook of the rig's own, in the render phase as usual, so frames can also be run undrawn.
    render_ = std::make_unique<engine::RenderSystem>(*engine_, *recorder_, false);
    hook_ = engine_->AddFrameHook(engine::FramePhase::Render, [this] {
        if (drawing_) render_->Render();
    });
    ui_ = std::make_unique<engine::UiSystem>(*engine_);
    // The pass holds a bare pointer to the UI, so the destructor removes it before ui_ goes.
    pass_ = render_->AddOverlayPass(0, [ui = ui_.get()](engine::Graphics& g) { ui->Draw(g); });
    Zorvale::GameScenes::Register(*engine_, *store_);
    engine_->scenes().LoadScene(Zorvale::GameScenes::kStartScene);
}

// Tears down in reverse: scenes while the engine and store still exist, then hooks, then each
// object before the ones it refers to. The null checks cover a constructor that stopped early.
GameSceneRig::~GameSceneRig() {
    if (engine_) Zorvale::GameScenes::DestroyAll(*engine_);
    if (render_ && pass_) render_->RemoveOverlayPass(pass_);
    if (engine_ && hook_) engine_->RemoveFrameHook(hook_);
    ui_.reset();
    render_.reset();
    engine_.reset();
    recorder_.reset();
    retained_.reset();
    audio_.reset();
    store_.reset();
    platform_.reset();
    engine::Resources::SetRoot(previousRoot_);
    engine::Log::SetStderrEnabled(true);
}

void GameSceneRig::Frame() {
    engine_->Tick(kFrame);
    platform_->Present();
}

// Runs a frame's update without drawing or presenting it: the render hook still fires but sees the
// flag off.
void GameSceneRig::Advance() {
    drawing_ = false;
    engine_->Tick(kFrame);
    drawing_ = true;
}

bool GameSceneRig::FrameUntil(const std::function<bool()>& done, int maxFrames) {
    // The condition is tested before each frame, so one already true runs none; the last test
    // below counts one met by the final frame.
    for (int i = 0; i < maxFrames && !done(); ++i) Frame();
    return done();
}

RecordedFrame GameSceneRig::RecordFrame(const std::string& shotPath) {
    recorder_->StartRecording();
    engine_->Tick(kFrame);
    RecordedFrame frame = recorder_->TakeFrame();
    // The pixels are read before Present, after which SDL no longer guarantees the target's
    // contents. A failed capture leaves lastPicture_ empty.
    auto pixels = platform_->graphics().CaptureFrame();
    lastPicture_ = pixels ? std::move(pixels->pixels) : std::vector<uint32_t>{};
    if (!shotPath.empty()) platform_->SaveScreenshot(shotPath);
    platform_->Present();
    return frame;
}

bool SavePicture(const std::vector<uint32_t>& pixels, const std::string& pngPath) {
    constexpr int kW = static_cast<int>(engine::Screen::kSafeWidth), kH = static_cast<int>(engine::Screen::kSafeHeight);
    if (pixels.size() != static_cast<size_t>(kW) * kH) return false;  // the safe area's pictures only
    // SDL wants writable pixels and only borrows them, so the copy must outlive the surface.
    std::vector<uint32_t> copy = pixels;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    const bool saved = IMG_SavePNG(surface, pngPath.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

std::string ShotPath(const std::string& name) {
    const char* dir = std::getenv("ZORVALE_BENCH_SHOTS");
    // An empty path tells RecordFrame to save no screenshot.
    if (!dir || !*dir) return "";
    std::error_code ec;
    // The error code form does not throw; if the folder cannot be made, the path is returned all
    // the same.
    std::filesystem::create_directories(dir, ec);
    return (std::filesystem::path(dir) / (name + ".png")).string();
}

}  // namespace zorvalebench
