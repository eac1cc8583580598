// The timed loop of a frame bench against its floor: in every iteration one game frame and one drawing of
// the floor picture, each presented, each timed on its own, so both share the machine's load of the moment.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zorvalebench {

class CheapestFrame;
class GameSceneRig;

// Draws the floor once and compares it with the game's picture (GameSceneRig::LastPicture of the recorded
// frame): the share of pixels where a
// channel differs by more than a quarter of its range goes to the counter picture_diff. Edges differ a
// little (the game draws from nearby raster sizes at fractional positions); a floor that left out or
// misplaced a layer differs over whole areas, and the bench stops with an error. The floor's shot is
// written when shotPath is not empty.
bool CheckSamePicture(benchmark::State& state, GameSceneRig& rig, CheapestFrame& floor,
                      const std::vector<uint32_t>& gamePicture, const std::string& shotPath);

// The iteration time is the game frame's; counters game_ms, floor_ms and ratio (game / floor) come with it,
// and the floor's make-up (copies, unblended, rotated, scaled, skipped). betweenFrames runs untimed before
// each game frame.
void RunPairedFrames(benchmark::State& state, GameSceneRig& rig, CheapestFrame& floor,
                     const std::function<void()>& betweenFrames = {});

}  // namespace zorvalebench
