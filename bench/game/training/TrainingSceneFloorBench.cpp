// The busy training frame (full board, pet, HUD, stat panels) beside its floor: the same picture, recorded
// from one frame of the game, drawn the cheapest way with SDL directly. One run prints both and the ratio.
#include <benchmark/benchmark.h>

#include "bench/game/training/FullBoardScene.h"
#include "bench/support/CheapestFrame.h"
#include "bench/support/GameSceneRig.h"
#include "bench/support/PairedFrames.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace {

void BM_TrainingSceneFrameFullBoardVsFloor(benchmark::State& state) {
    zorvalebench::GameSceneRig rig(7, engine::DateTime(2026, 12, 23, 8, 49, 13, 0, 120), benchtraining::FillFullBoardSave);
    // Settled past the pop-ins and the pet's grow-in, as the full-board bench times it.
    if (!benchtraining::SettleFullBoard(rig, state)) return;
    const zorvalebench::RecordedFrame picture = rig.RecordFrame(zorvalebench::ShotPath("training-game"));
    zorvalebench::CheapestFrame floor(rig.platform().graphics().renderer(), picture);
    if (!floor.IsReady()) {
        state.SkipWithError(floor.Error().c_str());
        return;
    }
    if (!zorvalebench::CheckSamePicture(state, rig, floor, rig.LastPicture(), zorvalebench::ShotPath("training-floor"))) return;
    zorvalebench::RunPairedFrames(state, rig, floor);
    state.counters["draws"] = static_cast<double>(picture.calls.size());
    state.counters["unknown_textures"] = picture.unknownTextures;
}

}  // namespace

BENCHMARK(BM_TrainingSceneFrameFullBoardVsFloor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
