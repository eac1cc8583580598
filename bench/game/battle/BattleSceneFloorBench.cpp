// A battle frame in full swing beside its floor: one combat frame of the game (both pets, shots,
// explosions, orbs, damage texts, HUD, stat panels) recorded and drawn again the cheapest way with SDL
// directly. Every timed game frame is a combat frame; one run prints game, floor and their ratio.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/game/battle/BattleBenchPlay.h"
#include "bench/support/CheapestFrame.h"
#include "bench/support/GameSceneRig.h"
#include "bench/support/PairedFrames.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace {

using benchbattle::Battle;
using benchbattle::PlayUser;

void BM_BattleFrameInCombatVsFloor(benchmark::State& state) {
    zorvalebench::GameSceneRig rig(7, engine::DateTime(2026, 12, 24, 18, 30, 0, 0, 120), benchbattle::FillBattleSave);
    if (!benchbattle::OpenStageOne(rig, state, false)) return;
    // Rounds of dice between combats are played untimed and undrawn, so every timed frame is a combat frame.
    long untimed = 0;
    auto toCombat = [&rig, &untimed] {
        for (int i = 0; i < 3000 && !Battle()->IsInCombat(); ++i) {
            PlayUser(*Battle());
            rig.Advance();
            ++untimed;
        }
        PlayUser(*Battle());
    };
    // The floor's picture is the busiest frame of a combat (the most draws: shots, explosions and texts in
    // the air), checked against the game's frame of that moment.
    toCombat();
    zorvalebench::RecordedFrame picture;
    std::vector<uint32_t> gamePicture;
    for (int i = 0; i < 240 && Battle()->IsInCombat(); ++i) {
        zorvalebench::RecordedFrame frame = rig.RecordFrame();
        if (frame.calls.size() <= picture.calls.size()) continue;
        picture = std::move(frame);
        gamePicture = rig.LastPicture();
    }
    if (const std::string shot = zorvalebench::ShotPath("battle-game"); !shot.empty())
        zorvalebench::SavePicture(gamePicture, shot);
    // Timing starts at the next combat's first frame, as the combat-frame bench's does, so the frames that
    // bring new effects on screen are timed too.
    for (int i = 0; i < 3000 && Battle()->IsInCombat(); ++i) {
        PlayUser(*Battle());
        rig.Advance();
    }
    toCombat();
    zorvalebench::CheapestFrame floor(rig.platform().graphics().renderer(), picture);
    if (!floor.IsReady()) {
        state.SkipWithError(floor.Error().c_str());
        return;
    }
    if (!zorvalebench::CheckSamePicture(state, rig, floor, gamePicture, zorvalebench::ShotPath("battle-floor"))) return;
    untimed = 0;
    zorvalebench::RunPairedFrames(state, rig, floor, toCombat);
    state.counters["untimed_frames"] = benchmark::Counter(static_cast<double>(untimed), benchmark::Counter::kAvgIterations);
    state.counters["draws"] = static_cast<double>(picture.calls.size());
    state.counters["unknown_textures"] = picture.unknownTextures;
}

}  // namespace

// A fixed count: the untimed rounds of dice between combats, not the timed frames, take most of the run.
BENCHMARK(BM_BattleFrameInCombatVsFloor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
