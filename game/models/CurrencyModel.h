// The food credits with which the player buys new food items.
#pragma once

#include "framework/mvc/Model.h"

namespace Zorvale {

class ZVGame;

class CurrencyModel : public KLOFramework::MVC::Model<ZVGame> {
public:
    inline static const KLOFramework::MVC::EventTypeBase dataChangedEvent{"CurrencyModel.dataChanged"};

    CurrencyModel();
    ~CurrencyModel() override;

    int FoodCreate() const { return _foodCreate; }
    void SetFoodCreate(int value);
    // At least one credit left.
    bool IsEnoughFoodCreate() const { return _foodCreate > 0; }

    // BEGIN_FOOD_CREATE credits.
    void InitBaseData() override;
    // Negative credits in a record are logged and start at 0: a player can owe nothing.
    void OnAfterDeserialized() override;

protected:
    void DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) override;

private:
    int _foodCreate = 0;
};

}  // namespace Zorvale
