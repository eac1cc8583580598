// The game booted for a frame bench: the offscreen SDL target and software renderer the screenshot runs
// use, an in-memory save filled by the bench, the shipped assets, and drawing through a RecordingGraphics
// so one frame can be kept and drawn again as its floor. With RigRedraw::Retained the frames go through
// the game's frame recorder (RetainedGraphics) on their way to the target, as in the game's window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/RecordingGraphics.h"
#include "engine/core/DateTime.h"

namespace engine {
class AudioSystem;
class Engine;
class RetainedGraphics;
class PreferenceStore;
class RenderSystem;
class SdlPlatform;
class UiSystem;
}  // namespace engine

namespace zorvalebench {

enum class RigRedraw { Full, Retained };

class GameSceneRig {
public:
    // Seeds the random source, sets the local clock, fills the save, loads the start scene. Error() is
    // set when there is no offscreen target.
    GameSceneRig(uint64_t seed, const engine::DateTime& now, const std::function<void(engine::PreferenceStore&)>& fill,
                 RigRedraw redraw = RigRedraw::Full);
    ~GameSceneRig();
    GameSceneRig(const GameSceneRig&) = delete;
    GameSceneRig& operator=(const GameSceneRig&) = delete;

    const std::string& Error() const { return error_; }
    engine::Engine& engine() { return *engine_; }
    engine::SdlPlatform& platform() { return *platform_; }
    RecordingGraphics& recorder() { return *recorder_; }
    // The frame recorder between the game and the target; null with RigRedraw::Full.
    engine::RetainedGraphics* retained() { return retained_.get(); }

    // One game frame of 1/60 s, presented as the game presents it.
    void Frame();
    // One game frame of 1/60 s that draws nothing: for untimed play between timed frames.
    void Advance();
    // Frames until done() holds, at most maxFrames; whether it holds.
    bool FrameUntil(const std::function<bool()>& done, int maxFrames);
    // One frame whose draw calls are kept; a shot of it is written when shotPath is not empty. The frame's
    // pixels are kept too (LastPicture), to check a floor drawing against.
    RecordedFrame RecordFrame(const std::string& shotPath = "");
    const std::vector<uint32_t>& LastPicture() const { return lastPicture_; }

private:
    std::string previousRoot_;
    std::unique_ptr<engine::SdlPlatform> platform_;
    std::unique_ptr<engine::PreferenceStore> store_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::RetainedGraphics> retained_;
    std::unique_ptr<RecordingGraphics> recorder_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::RenderSystem> render_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::vector<uint32_t> lastPicture_;
    int pass_ = 0;
    int hook_ = 0;
    bool drawing_ = true;
    std::string error_;
};

// Writes a picture kept by RecordFrame as a PNG; false when it cannot.
bool SavePicture(const std::vector<uint32_t>& pixels, const std::string& pngPath);

// Where a bench writes its pictures when ZORVALE_BENCH_SHOTS names a folder; empty otherwise.
std::string ShotPath(const std::string& name);

}  // namespace zorvalebench
