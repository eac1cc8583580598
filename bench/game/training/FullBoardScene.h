// The returning player the training-frame benches play: one pet halfway through its second form and a
// board of twelve items, and the moment the scene has come up with both.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/GameSceneRig.h"
#include "engine/core/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/Singleton.h"
#include "framework/mvc/AppBase.h"
#include "game/models/ModelManager.h"
#include "game/shell/ZVGame.h"
#include "game/training/PetController.h"
#include "game/training/TrainingController.h"

namespace benchtraining {

inline void FillFullBoardSave(engine::PreferenceStore& store) {
    auto game = KLOFramework::MVC::AppBase::Create<Zorvale::ZVGame>(store);
    Zorvale::ModelManager& m = *game->models();
    m.petListModel->AddPet(std::make_shared<Zorvale::PetModel>("Pet1", 14, 9, 7));
    for (int slot = 0; slot < 12; ++slot)
        m.foodListModel->AddFood(std::make_shared<Zorvale::FoodModel>(slot % 6 + 1, slot));
    m.WriteAll();
}

inline bool FullBoardReady(engine::Engine& eng) {
    const auto* board = KLOFramework::Singleton<Zorvale::TrainingController>::instance();
    const auto* pets = KLOFramework::Singleton<Zorvale::PetController>::instance();
    return eng.scenes().ActiveScene() == "scn_Game" && !eng.Find("PopupLoading") && board &&
           board->foods().size() == 12 && pets && pets->pet;
}

// Frames past the pop-ins and the pet's grow-in, so what follows is the scene at rest.
constexpr int kSettleFrames = 120;

// The rig's training scene up with its board and pet, and settled; false, with the bench skipped and
// the reason given, when it does not come up.
inline bool SettleFullBoard(zorvalebench::GameSceneRig& rig, benchmark::State& state) {
    if (!rig.Error().empty()) {
        state.SkipWithError(rig.Error().c_str());
        return false;
    }
    if (!rig.FrameUntil([&rig] { return FullBoardReady(rig.engine()); }, 600)) {
        state.SkipWithError("the training scene did not come up with its board and pet");
        return false;
    }
    for (int i = 0; i < kSettleFrames; ++i) rig.Frame();
    return true;
}

}  // namespace benchtraining
