// Two values that live only while the game runs: the food item being dragged and the dice rolls of this round.
#pragma once

#include "engine/core/Ref.h"
#include "framework/mvc/Model.h"

namespace Zorvale {

class Food;
class ZVGame;

class InGameModel : public KLOFramework::MVC::Model<ZVGame> {
public:
    inline static const KLOFramework::MVC::EventTypeBase dataChangedEvent{"InGameModel.dataChanged"};

    InGameModel();
    ~InGameModel() override;

    // The dragged item; none once it has been destroyed.
    Food* PickupFood() const { return _pickupFood.Get(); }
    // Announces "PickupFood" when the item is another one (a destroyed item counts as none).
    void SetPickupFood(engine::Ref<Food> food);

    int RollAmountInPhase() const { return _rollAmountInPhase; }
    void SetRollAmountInPhase(int value);
    // The player still has free rolls this round (fewer than MAX_FREE_ROLL_DICE so far).
    bool IsRollDiceFree() const;

protected:
    // Nothing is saved: the record is always "{}".
    void DeclareSavedFields(KLOFramework::MVC::SavedFields&) override {}

private:
    engine::Ref<Food> _pickupFood;
    int _rollAmountInPhase = 0;
};

}  // namespace Zorvale
