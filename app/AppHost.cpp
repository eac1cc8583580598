// Wiring of the program's parts, in the order each needs the other.
#include "app/AppHost.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/KillAtCommit.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/ObjectLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/headless/HeadlessGraphics.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/platform/sdl/SdlMixerBackend.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RasterCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RetainedGraphics.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/GameScenes.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/web/WebHooks.h"
#include "engine/platform/web/WebSaves.h"
#endif

namespace zorvaleapp {
namespace fs = std::filesystem;

std::string AppHost::FindAssetRoot() {
    std::vector<char> buf(PATH_MAX + 1, '\0');
    ssize_t n = readlink("/proc/self/exe", buf.data(), PATH_MAX);
    if (n > 0) {
        fs::path beside = fs::path(std::string(buf.data(), static_cast<size_t>(n))).parent_path() / "assets";
        if (fs::is_directory(beside)) return beside.string();
    }
    return "assets";
}

std::string PrepareSaveFolder(const std::string& dir) {
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (fs::is_directory(status)) return "";
    std::string why;
    if (fs::exists(status)) {
        why = fs::is_regular_file(status) ? "it is a file" : "it is not a folder";
    } else {
        fs::create_directories(dir, ec);
        if (!ec && fs::is_directory(dir, ec)) return "";
        why = "it could not be made (" + (ec ? ec.message() : std::string("unknown reason")) + ")";
    }
    return "the save folder '" + dir + "' cannot be used: " + why;
}

AppHost::AppHost(const Options& options) : options_(options) {
    engine::Resources::SetRoot(FindAssetRoot());
    engine::Random::Global().Seed(options.seedGiven ? options.seed : 1);
    engine::LocalClock::Global().Set(engine::LocalClock::SystemNow());

    saveDir_ = options.saveDir.empty() ? engine::PreferenceStore::DefaultSaveDir() : options.saveDir;
    const std::string& saveDir = saveDir_;
    error_ = PrepareSaveFolder(saveDir);
    if (!error_.empty()) return;
    auto opened = engine::PreferenceStore::Open(saveDir);
    if (opened.refused || !opened.store) {
        error_ = opened.message.empty() ? "the save folder '" + saveDir + "' cannot be used" : opened.message;
        return;
    }
    store_ = std::move(opened.store);
    KillAtCommit::InstallFromEnvironment(*store_);
#ifdef __EMSCRIPTEN__
    engine::WebSaves::Attach(*store_);
#endif
    fileLog_ = std::make_shared<engine::FileSink>((fs::path(saveDir) / "zorvale.log").string());
    if (fileLog_->IsOpen()) engine::Log::AddSink(fileLog_);

    engine_ = std::make_unique<engine::Engine>();
    if (!options.headless || options.render) {
        engine::SdlPlatform::Options po;
        po.offscreen = options.headless;
        po.pace = !options.headless;
        po.windowWidth = options.width;
        po.windowHeight = options.height;
#ifdef __EMSCRIPTEN__
        // The page scales the canvas to the phone; the browser paces the frames.
        po.windowWidth = static_cast<int>(engine::Screen::kSafeWidth);
        po.windowHeight = static_cast<int>(engine::Screen::kSafeHeight);
        po.pace = false;
#endif
        platform_ = engine::SdlPlatform::Create(po);
        if (!platform_) {
            error_ = options.headless ? "offscreen rendering could not start" : "the game window could not open";
            return;
        }
        mode_ = options.headless ? Mode::Offscreen : Mode::Window;
        const std::string cacheDir = options.cacheDir.empty() ? DefaultCacheDir() : options.cacheDir;
        // No home folder to put it in: no cache (the cache warns about the empty folder once).
        platform_->graphics().SetRasterCache(std::make_shared<engine::RasterCache>(
            cacheDir.empty() ? std::string() : (fs::path(cacheDir) / "rasters").string()));
        // Frames redraw only what changed where the target keeps its pixels one to one with the screen;
        // ZORVALE_FULL_REDRAW=1 draws every frame in full (to rule the retaining out when hunting a bug).
        retained_ = std::make_unique<engine::RetainedGraphics>(platform_->graphics());
        engine::SdlPlatform* platform = platform_.get();
        retained_->SetRetainCheck([platform] { return platform->KeepsPixels() && platform->graphics().OneToOne(); });
        if (const char* full = std::getenv("ZORVALE_FULL_REDRAW"); full && std::string(full) == "1") {
            retained_->SetEnabled(false);
            engine::Log::Info("ZORVALE_FULL_REDRAW=1: every frame is drawn in full");
        }
        platform_->onPixelsLost = [r = retained_.get()] { r->Invalidate(); };
        render_ = std::make_unique<engine::RenderSystem>(*engine_, *retained_);
        // The window reads real input (and follows its size); scripted runs write the pointer themselves,
        // on a target whose size never changes.
        if (mode_ == Mode::Window) platform_->Attach(*engine_);
        else platform_->FollowOutput(*engine_);
    } else {
        mode_ = Mode::Headless;
        headlessGraphics_ = std::make_unique<engine::HeadlessGraphics>();
        engine_->SetScreen(engine::Screen::ForOutput(options.width, options.height));
    }
    ui_ = std::make_unique<engine::UiSystem>(*engine_);
    if (render_) uiPass_ = render_->AddOverlayPass(0, [this](engine::Graphics& g) { ui_->Draw(g); });

    std::unique_ptr<engine::AudioBackend> backend;
    if (mode_ == Mode::Window) backend = std::make_unique<engine::SdlMixerBackend>();
    audio_ = std::make_unique<engine::AudioSystem>(std::move(backend));
    audioHook_ = engine_->AddFrameHook(engine::FramePhase::Input, [this] { audio_->Update(); });
}

AppHost::~AppHost() {
#ifdef __EMSCRIPTEN__
    WebHooks::Unpublish(*this);
#endif
    // The engine's objects go first, while the systems they talk to still exist.
    if (engine_) Zorvale::GameScenes::DestroyAll(*engine_);
    if (render_ && uiPass_) render_->RemoveOverlayPass(uiPass_);
    if (platform_) {
        platform_->Detach();
        platform_->onPixelsLost = nullptr;
        // Lets a maintainer (and the start-up tests) see whether a start was served from the raster cache.
        std::string line = "Rasters this run: ";
        line += std::to_string(platform_->graphics().RastersMade());
        line += " rasterised, ";
        line += std::to_string(platform_->graphics().RastersFromCache());
        line += " read from the cache; labels: ";
        line += std::to_string(platform_->graphics().LabelsRendered());
        line += " rendered, ";
        line += std::to_string(platform_->graphics().LabelsFromCache());
        line += " read from the cache";
        engine::Log::Info(line);
    }
    ui_.reset();
    render_.reset();
    retained_.reset();
    if (engine_ && audioHook_) engine_->RemoveFrameHook(audioHook_);
    audio_.reset();
    engine_.reset();
    platform_.reset();
    if (store_) store_->Save();
    if (fileLog_) engine::Log::RemoveSink(fileLog_);
}

std::string AppHost::ShotFolder() const {
    return options_.shotsDir.empty() ? (fs::path(saveDir_) / "shots").string() : options_.shotsDir;
}

int AppHost::RunWindow() {
#ifdef __EMSCRIPTEN__
    // The browser calls one frame per animation frame. main() does not return from here (the loop is
    // simulated as infinite), so the host on its stack lives as long as the tab.
    WebHooks::Publish(*this);
    emscripten_set_main_loop_arg([](void* self) {
        auto* host = static_cast<AppHost*>(self);
        host->platform_->Step(*host->engine_);
    }, this, 0, true);
    return 0;
#endif
    while (platform_->Step(*engine_)) {
    }
    return 0;
}

void AppHost::Frame(float dt) {
    engine_->Tick(dt);
    if (platform_) platform_->Present();
}

bool AppHost::Screenshot(const std::string& pngPath) {
    if (!platform_) return false;
    // The offscreen target still holds the last frame after it was presented.
    return platform_->SaveScreenshot(pngPath);
}

std::optional<engine::Vec2> AppHost::ScreenPointOf(std::string_view objectName) {
    return engine::ObjectLocator::ScreenPointOf(*engine_, objectName);
}

bool AppHost::IsPressable(std::string_view objectName) {
    return engine::ObjectLocator::IsPressable(*engine_, objectName);
}

}  // namespace zorvaleapp
