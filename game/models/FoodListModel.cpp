// The food list: the saved image (_models) and the working list; a loaded board never holds two items in one slot.
#include "game/models/FoodListModel.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/data/ConfigManager.h"
#include "game/data/ZVConfig.h"
#include "game/models/ModelManager.h"

namespace Zorvale {

FoodListModel::FoodListModel() : Model(dataChangedEvent) {}
FoodListModel::~FoodListModel() {
    ReleaseAll(foodList_);
    ReleaseAll(_models);
}

void FoodListModel::DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) { fields.Field("_models", _models); }

FoodModel* FoodListModel::GetFood(int slotId) const {
    for (const auto& food : foodList_)
        if (food->SlotId() == slotId) return food.get();
    return nullptr;
}

void FoodListModel::AddFood(std::shared_ptr<FoodModel> food) {
    if (!food) {
        engine::Log::Error("FoodListModel.AddFood: no food given; nothing added");
        return;
    }
    Adopt(*food);
    foodList_.push_back(std::move(food));
    RaiseDataChanged("AddFood");
}

void FoodListModel::RemoveFood(const FoodModel* food) {
    auto it = std::find_if(foodList_.begin(), foodList_.end(),
                           [food](const std::shared_ptr<FoodModel>& item) { return item.get() == food; });
    if (it != foodList_.end()) foodList_.erase(it);
    RaiseDataChanged("RemoveFood");
}

void FoodListModel::OnBeforeSerializing() { _models = foodList_; }

namespace {

// The highest level of the food table; 0 without a table or rows.
int TopFoodLevel(const KLOFramework::MVC::ModelBase& model) {
    const ModelManager* models = ModelManager::Of(model);
    const ConfigManager* configs = models ? models->configs() : nullptr;
    int top = 0;
    if (configs && configs->foodConfig)
        for (const FoodConfigItem& row : configs->foodConfig->ItemList()) top = std::max(top, row.lv);
    return top;
}

}  // namespace

void FoodListModel::OnAfterDeserialized() {
    foodList_.clear();
    const int topLevel = TopFoodLevel(*this);
    // An item that cannot keep its slot (off the board, or a slot an earlier item holds) was still paid
    // for: it moves to a free board slot, and only a full board leaves it out. Free slots are known once
    // every item that can stay has been seen, so the misplaced ones are placed in a second pass.
    std::set<int> taken;
    std::vector<std::shared_ptr<FoodModel>> misplaced;
    for (const auto& food : _models) {
        if (!food) {
            engine::Log::Error("FoodListModel: the record holds an empty food entry; it is skipped");
            continue;
        }
        const int slot = food->SlotId();
        if (food->Level() < 1) {
            engine::Log::Error("FoodListModel: the food in slot " + std::to_string(slot) + " has level " +
                               std::to_string(food->Level()) + "; it is removed from the board");
            continue;
        }
        // Play cannot get past the table's top (two items of every level below it would be needed); a
        // level beyond it has no experience, no look and merges towards an overflow.
        if (topLevel > 0 && food->Level() > topLevel) {
            std::string message = "FoodListModel: the food in slot ";
            message.append(std::to_string(slot)).append(" has _level ").append(std::to_string(food->Level()));
            message.append(", past the top of Export_Food; it becomes ").append(std::to_string(topLevel));
            engine::Log::Error(message);
            food->SetLevel(topLevel);
        }
        // An item saved on its way into the pet sits on an eating spot; the board eats it at the next start.
        // Several items can be on one spot at once, so only board slots must be unique.
        const bool eatingSpot = slot == ZVConfig::CONST::SLOT_HP_ID || slot == ZVConfig::CONST::SLOT_ATTACK_ID ||
                                slot == ZVConfig::CONST::SLOT_ARMOR_ID;
        if (!eatingSpot && (slot < 0 || slot >= ZVConfig::CONST::BOARD_SLOT_COUNT)) {
            engine::Log::Error("FoodListModel: slot " + std::to_string(slot) + " is not a board slot or an eating spot");
            misplaced.push_back(food);
        } else if (!eatingSpot && !taken.insert(slot).second) {
            engine::Log::Error("FoodListModel: slot " + std::to_string(slot) + " holds a second food");
            misplaced.push_back(food);
        }
        Adopt(*food);
        foodList_.push_back(food);
    }
    int free = 0;
    for (const auto& food : misplaced) {
        while (free < ZVConfig::CONST::BOARD_SLOT_COUNT && taken.count(free)) ++free;
        std::string message = "FoodListModel: the food of level ";
        message.append(std::to_string(food->Level())).append(" from slot ").append(std::to_string(food->SlotId()));
        if (free >= ZVConfig::CONST::BOARD_SLOT_COUNT) {
            message.append(" finds no free board slot; it is removed from the board");
            engine::Log::Error(message);
            std::erase(foodList_, food);
            Release(*food);
            continue;
        }
        message.append(" moves to the free slot ").append(std::to_string(free));
        engine::Log::Error(message);
        food->SetSlotId(free);
        taken.insert(free);
    }
}

}  // namespace Zorvale
