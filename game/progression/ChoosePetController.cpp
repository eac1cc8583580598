// The first pet of a new player.
#include "game/progression/ChoosePetController.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "framework/Singleton.h"
#include "framework/mvc/SaveBatch.h"
#include "game/data/ZVConfig.h"
#include "game/models/ModelManager.h"

namespace Zorvale {

using KLOFramework::Singleton;

ChoosePetController::~ChoosePetController() { Singleton<ChoosePetController>::Unset(this); }

void ChoosePetController::Awake() { Singleton<ChoosePetController>::Set(this); }

void ChoosePetController::OnDestroy() {
    MVCBase<ZVGame>::OnDestroy();
    Singleton<ChoosePetController>::Unset(this);
}

void ChoosePetController::ChoosePet() {
    ZVGame* game = app();
    ModelManager* models = game ? game->models() : nullptr;
    if (!models || !models->petListModel || !models->petChooseModel) {
        engine::Log::Error("ChoosePetController.ChoosePet before the game has started: no pet made");
        return;
    }
    const std::string& petId = models->petChooseModel->PetId();
    const auto& offered = ZVConfig::CONST::FIRST_PETS;
    // Guards against a stray confirm: a pet without a table row, or a second pet in the slot, would be
    // stored for good.
    if (std::find(offered.begin(), offered.end(), petId) == offered.end()) {
        engine::Log::Error("ChoosePet: \"" + petId + "\" is not a pet that can be chosen; no pet made");
        return;
    }
    PetListModel& pets = *models->petListModel;
    const int slotId = pets.CurrentSlotId();
    if (pets.GetPet(slotId)) {
        engine::Log::Error("ChoosePet: slot " + std::to_string(slotId) + " already holds " +
                           pets.GetPet(slotId)->PetId() + "; no pet made");
        return;
    }
    // The pet and the guide's first step, which its announcement starts, are one commit.
    KLOFramework::MVC::SaveBatch batch(*models);
    pets.AddPet(std::make_shared<PetModel>(petId, slotId));
}

}  // namespace Zorvale
