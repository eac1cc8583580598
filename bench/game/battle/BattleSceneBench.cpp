// One frame of a battle in full swing, as a player sees it: both pets, their shots and explosions, the energy
// orbs, the floating damage texts, the HUD and both stat panels, updated and drawn by the software renderer
// into the 720 x 1280 offscreen target. Only frames during a combat are timed.
#include <benchmark/benchmark.h>

#include "bench/game/IdleFrameTiming.h"
#include "bench/game/battle/BattleBenchPlay.h"
#include "bench/support/GameSceneRig.h"
#include "engine/core/DateTime.h"

namespace {

const engine::DateTime kNow(2026, 12, 24, 18, 30, 0, 0, 120);

void BM_BattleFrameInCombat(benchmark::State& state) {
    zorvalebench::GameSceneRig rig(7, kNow, benchbattle::FillBattleSave);
    if (!benchbattle::OpenStageOne(rig, state, false)) return;
    Zorvale::BattleController& battle = *benchbattle::Battle();
    int combatFrames = 0;
    for (auto _ : state) {
        // Rounds of dice between combats are played untimed, so every timed frame is a combat frame with
        // shots, orbs and texts in the air.
        state.PauseTiming();
        for (int i = 0; i < 3000 && !battle.IsInCombat(); ++i) {
            benchbattle::PlayUser(battle);
            rig.Frame();
        }
        benchbattle::PlayUser(battle);
        state.ResumeTiming();
        rig.Frame();
        ++combatFrames;
    }
    state.counters["objects"] = static_cast<double>(rig.engine().ObjectCount());
    state.counters["combatFrames"] = combatFrames;
}

// The battle waiting for the player's roll, drawn through the frame recorder: the pets' idle motion and
// the HUD's pulses are all that change. Its counters carry the full frame of the same run and the ratio.
void BM_BattleFrameIdle(benchmark::State& state) {
    zorvalebench::GameSceneRig rig(7, kNow, benchbattle::FillBattleSave, zorvalebench::RigRedraw::Retained);
    if (!benchbattle::OpenStageOne(rig, state, true)) return;
    for (int i = 0; i < 120; ++i) rig.Frame();
    benchidle::TimeIdleFrames(state, *rig.retained(), [&rig] { rig.Frame(); });
}

}  // namespace

BENCHMARK(BM_BattleFrameInCombat)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_BattleFrameIdle)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
