// Food credits: a new player starts with BEGIN_FOOD_CREATE.
#include "game/models/CurrencyModel.h"

#include "game/data/ZVConfig.h"

namespace Zorvale {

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

}  // namespace Zorvale
