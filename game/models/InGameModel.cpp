// The dragged food and the round's roll count; the item is held weakly so a destroyed item reads as none.
#include "game/models/InGameModel.h"

#include <utility>

#include "game/data/ZVConfig.h"

namespace Zorvale {

InGameModel::InGameModel() : Model(dataChangedEvent) {}
InGameModel::~InGameModel() = default;

void InGameModel::SetPickupFood(engine::Ref<Food> food) {
    if (food == _pickupFood) return;
    _pickupFood = std::move(food);
    RaiseDataChanged("PickupFood");
}

void InGameModel::SetRollAmountInPhase(int value) {
    if (value == _rollAmountInPhase) return;
    _rollAmountInPhase = value;
    RaiseDataChanged("RollAmountInPhase");
}

bool InGameModel::IsRollDiceFree() const { return _rollAmountInPhase < ZVConfig::CONST::MAX_FREE_ROLL_DICE; }

}  // namespace Zorvale
