// The timed loop of a frame bench against its floor: in every iteration one game frame and one drawing of
// the floor picture, each presented, each timed on its own, so both share the machine's load of the moment.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

namespace zorvalebench {

class CheapestFrame;
class GameSceneRig;

// The iteration time is the game frame's; counters game_ms, floor_ms and ratio (game / floor) come with it,
// and the floor's make-up (copies, unblended, rotated, scaled, skipped). betweenFrames runs untimed before
// each game frame.
void RunPairedFrames(benchmark::State& state, GameSceneRig& rig, CheapestFrame& floor,
                     const std::function<void()>& betweenFrames = {});

}  // namespace zorvalebench
