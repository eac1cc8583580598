// Game frame and floor frame, timed side by side.
#include "bench/support/PairedFrames.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/support/CheapestFrame.h"
#include "bench/support/GameSceneRig.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace zorvalebench {

namespace {
// Past this share of clearly different pixels the floor is not the game's picture.
constexpr double kMostDifferent = 0.08;
// A difference of exactly 64 in either direction still passes; 65 counts as different.
constexpr int kChannelTolerance = 64;
}  // namespace

// Leaves the measured share in the counters even when the check fails. The floor is captured
// before it is presented, as RecordFrame does for the game, so both pictures are read at the same
// stage.
bool CheckSamePicture(benchmark::State& state, GameSceneRig& rig, CheapestFrame& floor,
                      const std::vector<uint32_t>& game, const std::string& shotPath) {
    floor.Draw();
    auto drawn = rig.platform().graphics().CaptureFrame();
    if (!shotPath.empty()) rig.platform().SaveScreenshot(shotPath);
    rig.platform().Present();
    // Equal sizes let one index walk both pictures, and refusing an empty one keeps the share
    // below from dividing by zero.
    if (!drawn || drawn->pixels.size() != game.size() || game.empty()) {
        state.SkipWithError("cannot read the game's and the floor's pictures");
        return false;
    }
    size_t different = 0;
    for (size_t i = 0; i < game.size(); ++i) {
        const uint32_t a = game[i], b = drawn->pixels[i];
        // Shifts 0, 8 and 16 cover the three colour channels; the top byte, alpha, is not
        // compared. The break counts a pixel once however many channels differ.
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d > kChannelTolerance || d < -kChannelTolerance) {
                ++different;
                break;
            }
        }
    }
    const double share = static_cast<double>(different) / static_cast<double>(game.size());
    state.counters["picture_diff"] = share;
    // The limit itself passes: of 1000 pixels, 80 different ones give 0.08 and are accepted, 81
    // are not.
    if (share > kMostDifferent) {
        state.SkipWithError("the floor does not draw the game's picture");
        return false;
    }
    return true;
}

// The benchmark has to be registered with UseManualTime for the time set here to be the one
// reported.
void RunPairedFrames(benchmark::State& state, GameSceneRig& rig, CheapestFrame& floor,
                     const std::function<void()>& betweenFrames) {
    using Clock = std::chrono::steady_clock;
    SDL_Renderer* renderer = rig.platform().graphics().renderer();
    double gameSeconds = 0., floorSeconds = 0.;
    for (auto _ : state) {
        if (betweenFrames) betweenFrames();
        const auto t0 = Clock::now();
        rig.Frame();
        // One reading ends the game's span and starts the floor's, so no time falls between them.
        // Both spans include a present.
        const auto t1 = Clock::now();
        floor.Draw();
        SDL_RenderPresent(renderer);
        const auto t2 = Clock::now();
        const double game = std::chrono::duration<double>(t1 - t0).count();
        gameSeconds += game;
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(game);
    }
    const double n = static_cast<double>(state.iterations());
    if (n <= 0.) return;
    state.counters["game_ms"] = gameSeconds * 1e3 / n;
    state.counters["floor_ms"] = floorSeconds * 1e3 / n;
    // The ratio comes from the totals, not from averaged per-frame ratios: 0.6 s of game and 0.2 s
    // of floor over 100 iterations give 6 ms, 2 ms and 3.
    state.counters["ratio"] = floorSeconds > 0. ? gameSeconds / floorSeconds : 0.;
    const CheapestFrame::Stats& s = floor.GetStats();
    state.counters["floor_copies"] = s.copies;
    state.counters["floor_unblended"] = s.unblended;
    state.counters["floor_rotated"] = s.rotated;
    state.counters["floor_scaled"] = s.scaled;
    state.counters["floor_skipped"] = s.skipped;
}

}  // namespace zorvalebench
