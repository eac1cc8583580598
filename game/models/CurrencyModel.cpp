// Food credits: a new player starts with BEGIN_FOOD_CREATE.
#include "game/models/CurrencyModel.h"

#include <string>

#include "engine/core/Log.h"
#include "game/data/ZVConfig.h"

namespace Zorvale {

// Keeps one integer balance that is saved under a single key. The setter announces only a value
// that differs, while base data and the after-load repair write the field directly and raise
// nothing themselves.
CurrencyModel::CurrencyModel() : Model(dataChangedEvent) {}
CurrencyModel::~CurrencyModel() = default;

void CurrencyModel::DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) {
    fields.Field("_foodCreate", _foodCreate);
}

void CurrencyModel::SetFoodCreate(int value) {
    if (value == _foodCreate) return;
    _foodCreate = value;
    RaiseDataChanged("FoodCreate");
}

void CurrencyModel::InitBaseData() { _foodCreate = ZVConfig::CONST::BEGIN_FOOD_CREATE; }

void CurrencyModel::OnAfterDeserialized() {
    // Zero is a valid balance and passes untouched; a stored -3 is logged and becomes 0.
    if (_foodCreate >= 0) return;
    std::string message = "CurrencyModel: _foodCreate ";
    message.append(std::to_string(_foodCreate)).append(" in the record is negative; it starts at 0");
    engine::Log::Error(message);
    _foodCreate = 0;
}

}  // namespace Zorvale
