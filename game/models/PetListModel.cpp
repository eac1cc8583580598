// The pet list keeps the saved image (_models) and the working list apart so the game never edits the record.
#include "game/models/PetListModel.h"

#include <utility>

#include "engine/core/Log.h"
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

void PetListModel::OnAfterDeserialized() {
    petList_.clear();
    for (const auto& pet : _models) {
        if (!pet) {
            engine::Log::Error("PetListModel: the record holds an empty pet entry; it is skipped");
            continue;
        }
        Adopt(*pet);
        petList_.push_back(pet);
    }
}

}  // namespace Zorvale
