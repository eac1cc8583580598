// Bench helper: times a scene's frames drawn in full and then through the frame recorder, in one run,
// and reports both, their ratio and the share of the screen the recorder redrew.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "engine/render/RetainedGraphics.h"

namespace benchidle {

// `frame` ticks the game one step and presents. The scene must already be in the state to time.
template <class Frame>
void TimeIdleFrames(benchmark::State& state, engine::RetainedGraphics& retained, Frame&& frame) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBusyFrames = 60;
    retained.SetEnabled(false);
    for (int i = 0; i < 5; ++i) frame();
    const auto busyStart = Clock::now();
    for (int i = 0; i < kBusyFrames; ++i) frame();
    const double busyMs = std::chrono::duration<double, std::milli>(Clock::now() - busyStart).count() / kBusyFrames;

    retained.SetEnabled(true);
    for (int i = 0; i < 10; ++i) frame();  // past the full frames and the layer
    int64_t frames = 0, pixels = 0, partial = 0;
    const auto idleStart = Clock::now();
    for (auto _ : state) {
        frame();
        ++frames;
        pixels += retained.LastFrame().pixelsRedrawn;
        partial += retained.LastFrame().kind == engine::RetainedGraphics::FrameStats::Kind::Partial;
    }
    const double idleMs =
        std::chrono::duration<double, std::milli>(Clock::now() - idleStart).count() / static_cast<double>(frames);
    state.counters["busy_ms"] = busyMs;
    state.counters["idle_ms"] = idleMs;
    state.counters["idle_to_busy"] = busyMs > 0.0 ? idleMs / busyMs : 0.0;
    state.counters["redrawn_share"] = static_cast<double>(pixels) / (static_cast<double>(frames) * engine::Screen::kSafeWidth * engine::Screen::kSafeHeight);
    state.counters["partial_share"] = static_cast<double>(partial) / static_cast<double>(frames);
}

}  // namespace benchidle
