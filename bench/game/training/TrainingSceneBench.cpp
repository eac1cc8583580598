// One frame of the training scene as a player sees it: a full board of twelve items, the pet, the HUD and
// the three stat panels, updated and drawn by the software renderer into the 720 x 1280 offscreen target.
#include <benchmark/benchmark.h>

#include "bench/game/IdleFrameTiming.h"
#include "bench/game/training/FullBoardScene.h"
#include "bench/support/GameSceneRig.h"
#include "engine/core/DateTime.h"

namespace {

const engine::DateTime kNow(2026, 12, 23, 8, 49, 13, 0, 120);

void BM_TrainingSceneFrameFullBoard(benchmark::State& state) {
    zorvalebench::GameSceneRig rig(7, kNow, benchtraining::FillFullBoardSave);
    if (!benchtraining::SettleFullBoard(rig, state)) return;
    for (auto _ : state) rig.Frame();
    state.counters["objects"] = static_cast<double>(rig.engine().ObjectCount());
}

// The same idle scene drawn through the frame recorder: only the pet's breathing and the pulsing badges
// reach the target. Its counters carry the full frame of the same run and the ratio between the two.
void BM_TrainingSceneFrameIdle(benchmark::State& state) {
    zorvalebench::GameSceneRig rig(7, kNow, benchtraining::FillFullBoardSave, zorvalebench::RigRedraw::Retained);
    if (!benchtraining::SettleFullBoard(rig, state)) return;
    benchidle::TimeIdleFrames(state, *rig.retained(), [&rig] { rig.Frame(); });
}

}  // namespace

BENCHMARK(BM_TrainingSceneFrameFullBoard)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_TrainingSceneFrameIdle)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
