// One food item on the board: its level and the board slot that holds it.
#pragma once

#include "framework/mvc/Model.h"

namespace Zorvale {

class ZVGame;

class FoodModel : public KLOFramework::MVC::Model<ZVGame> {
public:
    inline static const KLOFramework::MVC::EventTypeBase dataChangedEvent{"FoodModel.dataChanged"};

    // Records make their items with the zero values and then fill them.
    explicit FoodModel(int level = 0, int slotId = 0);
    ~FoodModel() override;

    int Level() const { return _level; }
    int SlotId() const { return _slotId; }
    void SetLevel(int value);
    void SetSlotId(int value);

protected:
    void DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) override;

private:
    int _level;
    int _slotId;
};

}  // namespace Zorvale
