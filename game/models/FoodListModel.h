// Every food item on the merge board, in the order they were added; stored as one record.
#pragma once

#include <memory>
#include <vector>

#include "framework/mvc/Model.h"
#include "game/models/FoodModel.h"

namespace Zorvale {

class ZVGame;

class FoodListModel : public KLOFramework::MVC::Model<ZVGame> {
public:
    inline static const KLOFramework::MVC::EventTypeBase dataChangedEvent{"FoodListModel.dataChanged"};

    FoodListModel();
    ~FoodListModel() override;

    const std::vector<std::shared_ptr<FoodModel>>& FoodList() const { return foodList_; }

    // The first item in that slot, or nullptr.
    FoodModel* GetFood(int slotId) const;
    // Appends the item and announces "AddFood"; the caller writes the record.
    void AddFood(std::shared_ptr<FoodModel> food);
    // Removes that very item and announces "RemoveFood", also when the item was not in the list.
    void RemoveFood(const FoodModel* food);

    void OnBeforeSerializing() override;
    // Items of a record that could not sit on the board (no level, a slot off the board, a slot
    // already taken) are logged and left out.
    void OnAfterDeserialized() override;

protected:
    void DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) override;

private:
    std::vector<std::shared_ptr<FoodModel>> _models;
    std::vector<std::shared_ptr<FoodModel>> foodList_;
};

}  // namespace Zorvale
