// The running program: engine, store, platform (window, offscreen or none), rendering, UI and audio,
// wired together once. Scripts drive it through the ScriptHost interface.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/automation/ScriptHost.h"

namespace engine {
class AudioSystem;
class Engine;
class FileSink;
class Graphics;
class HeadlessGraphics;
class PreferenceStore;
class RenderSystem;
class RetainedGraphics;
class SdlPlatform;
class UiSystem;
}  // namespace engine

namespace zorvaleapp {

// Makes the save folder when it is missing. Empty when it can be used, else the message saying why not.
std::string PrepareSaveFolder(const std::string& dir);

class AppHost : public engine::ScriptHost {
public:
    enum class Mode { Window, Offscreen, Headless };

    // Opens the store and the platform. On failure `Error()` says why and the host must not be used.
    explicit AppHost(const Options& options);
    ~AppHost() override;
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    Mode mode() const { return mode_; }
    engine::PreferenceStore& store() { return *store_; }
    // The save folder in use (the given one or the default).
    const std::string& SaveDir() const { return saveDir_; }
    // Where scripts' relative screenshot paths go: --shots, else the save folder's shots/.
    std::string ShotFolder() const;
    engine::AudioSystem& audio() { return *audio_; }
    engine::UiSystem& ui() { return *ui_; }

    // The frame loop of the window; returns when the window closes.
    int RunWindow();

    // ScriptHost
    engine::Engine& engine() override { return *engine_; }
    void Frame(float dt) override;
    bool CanScreenshot() const override { return mode_ != Mode::Headless; }
    bool Screenshot(const std::string& pngPath) override;
    std::optional<engine::Vec2> ScreenPointOf(std::string_view objectName) override;
    bool IsPressable(std::string_view objectName) override;

    // The folder of the running program's assets (the build's copy beside the binary).
    static std::string FindAssetRoot();

private:
    Options options_;
    Mode mode_ = Mode::Headless;
    std::string error_;
    std::string saveDir_;
    std::shared_ptr<engine::FileSink> fileLog_;
    std::unique_ptr<engine::PreferenceStore> store_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SdlPlatform> platform_;
    std::unique_ptr<engine::HeadlessGraphics> headlessGraphics_;
    std::unique_ptr<engine::RetainedGraphics> retained_;  // between the render system and the platform
    std::unique_ptr<engine::RenderSystem> render_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::AudioSystem> audio_;
    int audioHook_ = 0;  // hands background renders to the audio system each frame
    int uiPass_ = 0;
};

}  // namespace zorvaleapp
