// The pet-choice selection: a transient value behind a model so the popup's views can bind to it.
#include "game/models/PetChooseModel.h"

#include <utility>

namespace Zorvale {

PetChooseModel::PetChooseModel() : Model(dataChangedEvent) {}
PetChooseModel::PetChooseModel(std::string petId) : Model(dataChangedEvent), _petId(std::move(petId)) {}
PetChooseModel::~PetChooseModel() = default;

void PetChooseModel::SetPetId(const std::string& value) {
    if (value == _petId) return;
    _petId = value;
    RaiseDataChanged("PetId");
}

void PetChooseModel::InitBaseData() { _petId = NONE; }

}  // namespace Zorvale
