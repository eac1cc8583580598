// Food item setters: each announces only a real change.
#include "game/models/FoodModel.h"

namespace Zorvale {

// Holds a level and a slot number, each saved under its own key. Neither setter checks a range,
// and passing the value already held returns before the event, so listeners hear nothing.
FoodModel::FoodModel(int level, int slotId) : Model(dataChangedEvent), _level(level), _slotId(slotId) {}
FoodModel::~FoodModel() = default;

void FoodModel::DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) {
    fields.Field("_level", _level);
    fields.Field("_slotId", _slotId);
}

void FoodModel::SetLevel(int value) {
    if (value == _level) return;
    _level = value;
    RaiseDataChanged("Level");
}

void FoodModel::SetSlotId(int value) {
    if (value == _slotId) return;
    _slotId = value;
    RaiseDataChanged("SlotId");
}

}  // namespace Zorvale
