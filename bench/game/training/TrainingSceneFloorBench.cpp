// The busy training frame (full board, pet, HUD, stat panels) beside its floor: the same picture, recorded
// from one frame of the game, drawn the cheapest way with SDL directly. One run prints both and the ratio.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/CheapestFrame.h"
#include "bench/support/GameSceneRig.h"
#include "bench/support/PairedFrames.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/Singleton.h"
#include "framework/mvc/AppBase.h"
#include "game/models/ModelManager.h"
#include "game/shell/ZVGame.h"
#include "game/training/PetController.h"
#include "game/training/TrainingController.h"

namespace {

// The same returning player as the full-board frame bench: one pet in its second form, twelve items.
void FillSave(engine::PreferenceStore& store) {
    auto game = KLOFramework::MVC::AppBase::Create<Zorvale::ZVGame>(store);
    Zorvale::ModelManager& m = *game->models();
    m.petListModel->AddPet(std::make_shared<Zorvale::PetModel>("Pet1", 14, 9, 7));
    for (int slot = 0; slot < 12; ++slot)
        m.foodListModel->AddFood(std::make_shared<Zorvale::FoodModel>(slot % 6 + 1, slot));
    m.WriteAll();
}

void BM_TrainingSceneFrameFullBoardVsFloor(benchmark::State& state) {
    zorvalebench::GameSceneRig rig(7, engine::DateTime(2026, 12, 23, 8, 49, 13, 0, 120), FillSave);
    if (!rig.Error().empty()) {
        state.SkipWithError(rig.Error().c_str());
        return;
    }
    auto ready = [&rig] {
        const auto* board = KLOFramework::Singleton<Zorvale::TrainingController>::instance();
        const auto* pets = KLOFramework::Singleton<Zorvale::PetController>::instance();
        return rig.engine().scenes().ActiveScene() == "scn_Game" && !rig.engine().Find("PopupLoading") && board &&
               board->foods().size() == 12 && pets && pets->pet;
    };
    if (!rig.FrameUntil(ready, 600)) {
        state.SkipWithError("the training scene did not come up with its board and pet");
        return;
    }
    // Past the pop-ins and the pet's grow-in, as the full-board bench times it.
    for (int i = 0; i < 120; ++i) rig.Frame();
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
