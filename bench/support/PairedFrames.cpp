// Game frame and floor frame, timed side by side.
#include "bench/support/PairedFrames.h"

#include <SDL.h>

#include <chrono>

#include "bench/support/CheapestFrame.h"
#include "bench/support/GameSceneRig.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace zorvalebench {

void RunPairedFrames(benchmark::State& state, GameSceneRig& rig, CheapestFrame& floor,
                     const std::function<void()>& betweenFrames) {
    using Clock = std::chrono::steady_clock;
    SDL_Renderer* renderer = rig.platform().graphics().renderer();
    double gameSeconds = 0., floorSeconds = 0.;
    for (auto _ : state) {
        if (betweenFrames) betweenFrames();
        const auto t0 = Clock::now();
        rig.Frame();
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
    state.counters["ratio"] = floorSeconds > 0. ? gameSeconds / floorSeconds : 0.;
    const CheapestFrame::Stats& s = floor.GetStats();
    state.counters["floor_copies"] = s.copies;
    state.counters["floor_unblended"] = s.unblended;
    state.counters["floor_rotated"] = s.rotated;
    state.counters["floor_scaled"] = s.scaled;
    state.counters["floor_skipped"] = s.skipped;
}

}  // namespace zorvalebench
