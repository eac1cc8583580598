// The pet list keeps the saved image (_models) and the working list apart so the game never edits the record.
#include "game/models/PetListModel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/data/ConfigManager.h"
#include "game/data/ZVConfig.h"
#include "game/models/ModelManager.h"

namespace Zorvale {

PetListModel::PetListModel() : Model(dataChangedEvent) {}
PetListModel::~PetListModel() {
    ReleaseAll(petList_);
    ReleaseAll(_models);
}

void PetListModel::DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) {
    fields.Field("_models", _models);
    fields.Field("_currentSlotId", _currentSlotId);
}

void PetListModel::SetCurrentSlotId(int value) {
    if (value == _currentSlotId) return;
    _currentSlotId = value;
    RaiseDataChanged("CurrentSlotId");
}

PetModel* PetListModel::GetPet(int slotId) const {
    for (const auto& pet : petList_)
        if (pet->SlotId() == slotId) return pet.get();
    return nullptr;
}

PetModel* PetListModel::GetPet(const std::string& petId) const {
    for (const auto& pet : petList_)
        if (pet->PetId() == petId) return pet.get();
    return nullptr;
}

void PetListModel::AddPet(std::shared_ptr<PetModel> pet) {
    if (!pet) {
        engine::Log::Error("PetListModel.AddPet: no pet given; nothing added");
        return;
    }
    // Before the announcement, so a listener that changes the new pet is heard too.
    Adopt(*pet);
    petList_.push_back(std::move(pet));
    RaiseDataChanged("AddPet");
    if (ModelManager* models = ModelManager::Of(*this)) models->WriteModel(*this);
    else engine::Log::Error("PetListModel.AddPet: no model registry; the pet list was not written");
}

void PetListModel::InitBaseData() { _currentSlotId = 0; }

void PetListModel::OnBeforeSerializing() { _models = petList_; }

namespace {

// The id a pet whose id the evolution table does not know takes: the first pet the pet-choice popup offers
// that has a row and that no other pet of the list is, else the first offered pet with a row, else the
// table's first pet.
std::string KnownPetId(const EvolutionConfig& evolution, const std::vector<std::shared_ptr<PetModel>>& pets) {
    auto used = [&pets](const std::string& id) {
        return std::any_of(pets.begin(), pets.end(), [&id](const auto& pet) { return pet->PetId() == id; });
    };
    for (const std::string& id : ZVConfig::CONST::FIRST_PETS)
        if (evolution.GetConfig(id) && !used(id)) return id;
    for (const std::string& id : ZVConfig::CONST::FIRST_PETS)
        if (evolution.GetConfig(id)) return id;
    return evolution.ItemList().front().petId;
}

}  // namespace

void PetListModel::OnAfterDeserialized() {
    petList_.clear();
    const ModelManager* models = ModelManager::Of(*this);
    const ConfigManager* configs = models ? models->configs() : nullptr;
    // Repairs come before the pets are adopted, so that they set the record's values without announcing.
    std::vector<std::shared_ptr<PetModel>> kept;
    for (const auto& pet : _models) {
        if (!pet) {
            engine::Log::Error("PetListModel: the record holds an empty pet entry; it is skipped");
            continue;
        }
        // Only the first pet of a slot can ever be current or fed; a second one could never be reached.
        const auto same = std::find_if(kept.begin(), kept.end(),
                                       [&pet](const auto& other) { return other->SlotId() == pet->SlotId(); });
        if (same != kept.end()) {
            std::string message = "PetListModel: _slotId ";
            message.append(std::to_string(pet->SlotId())).append(" holds ").append((*same)->PetId());
            message.append(" already; the later pet ").append(pet->PetId()).append(" is dropped");
            engine::Log::Error(message);
            continue;
        }
        if (configs) pet->FitToTables(*configs);
        kept.push_back(pet);
    }
    const EvolutionConfig* evolution = configs ? configs->evolutionConfig : nullptr;
    if (evolution && evolution->Count() > 0) {
        for (const auto& pet : kept) {
            if (evolution->GetConfig(pet->PetId())) continue;
            const std::string known = KnownPetId(*evolution, kept);
            std::string message = "PetListModel: _petId \"";
            message.append(pet->PetId()).append("\" in slot ").append(std::to_string(pet->SlotId()));
            message.append(" is not in the evolution table; the pet keeps its levels and experience as ");
            message.append(known);
            engine::Log::Error(message);
            pet->SetPetId(known);
        }
    }
    for (const auto& pet : kept) {
        Adopt(*pet);
        petList_.push_back(pet);
    }
    if (!petList_.empty() && !GetPet(_currentSlotId)) {
        const int first = petList_.front()->SlotId();
        std::string message = "PetListModel: _currentSlotId ";
        message.append(std::to_string(_currentSlotId)).append(" holds no pet; the current pet is the one in slot ");
        message.append(std::to_string(first));
        engine::Log::Error(message);
        _currentSlotId = first;
    }
}

}  // namespace Zorvale
