// A reward line's type and amount.
#include "game/models/RewardModel.h"

namespace Zorvale {

// Holds a reward's type and amount and raises an event from each setter; SetType returns early on
// an equal value, SetAmount does not.
RewardModel::RewardModel(RewardType type, double amount) : Model(dataChangedEvent), _amount(amount), _type(type) {}
RewardModel::~RewardModel() = default;

void RewardModel::SetType(RewardType value) {
    if (value == _type) return;
    _type = value;
    RaiseDataChanged("Type");
}

void RewardModel::SetAmount(double value) {
    _amount = value;
    RaiseDataChanged("Amount");
}

}  // namespace Zorvale
