// The merge board's controller: buys items onto the lowest free slot, turns one-finger drags into moves,
// swaps, merges and feedings, runs the timed automatic merge, and writes the food list after each move,
// merge and purchase. No board slot is ever held by two items, in memory or in the written list: a slot
// that an item is moving to is taken from the start of the move, and a swap lands both items at once.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec3.h"
#include "framework/mvc/MVCBase.h"
#include "game/data/StatType.h"
#include "game/models/FoodModel.h"
#include "game/shell/AudioType.h"
#include "game/shell/TouchEventArgs.h"
#include "game/shell/ZVGame.h"
#include "game/training/MoveFoodType.h"

namespace Zorvale {

class Food;
class TrainingMap;

class TrainingController : public KLOFramework::MVC::MVCBase<ZVGame> {
public:
    static constexpr float kAssignSeconds = 0.1f;
    static constexpr float kAutoMoveSeconds = 0.15f;
    static constexpr float kAutoPauseSeconds = 0.25f;
    static constexpr float kMergeEffectSeconds = 2.f;

    ~TrainingController() override;

    // Once per scene start: listens to the touch input and spawns an item for every stored food, in list
    // order. A second call starts the board afresh (old items go, the listener is not doubled).
    void Load();
    // Buys one item of the factory's level onto the lowest free slot and writes the food list; nullptr
    // (and nothing changed) when the board is full. The caller spends the credit only for an item.
    Food* SpawnRandomFood();
    // An item that became idle on an eating spot is lifted and sent to that spot; other items are left.
    void EatFood(Food& food, StatType statType);
    // Destroys the item that holds exactly this model, if there is one still alive.
    void DestroyFood(const FoodModel* foodModel);
    // Starts the automatic-merge routine while the timed automatic merge is on; otherwise nothing.
    void AutoMerge();

    TrainingMap* map() const;
    Food* pickupFood() const { return _pickupFood.Get(); }
    // Every item of the board (being eaten included), in the order they were spawned.
    std::vector<Food*> foods() const;
    // True while the automatic-merge routine runs; touches are ignored meanwhile.
    bool isAutoMerge() const { return _isAutoMerge; }

    // The touch input's listener (Begin lifts, Drag follows, End drops).
    void TrainingController_onTouch(const TouchEventArgs& e);

    // Board queries.
    bool IsCanSpawn() const;
    // The lowest board slot that no item holds and no moving item heads to; -1 when there is none.
    int GetEmptySlot() const;
    // True while an item other than `except` is moving to that slot, or the item that holds it is not
    // idle (moving away, popping in, lifted by the automatic merge): a drop there sends the item back.
    bool IsSlotBusy(int slotId, const Food* except = nullptr) const;
    // The closest item within the pick-up distance (any state); the earlier item wins a tie.
    Food* GetNearestFood(engine::Vec3 pos) const;
    // The closest board slot within the drop distance; -1 when none. The lower id wins a tie.
    int GetNearestSlotId(engine::Vec3 pos) const;
    // (within the drop distance, squared distance) of the eating spot of statType.
    std::pair<bool, float> IsNearestEatSlot(StatType statType, engine::Vec3 pos) const;
    // The closest eating spot within the drop distance, tried HP, Attack, Armor; Undefined when none.
    StatType GetNearestEatSlot(engine::Vec3 pos) const;
    // Two idle items of the first level (in order of first appearance) that has two: the last of that
    // level and the one before it; empty when no level has two.
    std::vector<Food*> GetTurretCanMerge() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetPickupFood(Food* food);
    Food* SpawnFood(std::shared_ptr<FoodModel> model);
    Food* FirstFoodInSlot(int slotId) const;

    void ShowHint(engine::Vec3 pos);
    void ShowHint(StatType statType);
    void ShowHint(bool isShow);

    // A move on its way to a board slot. Its group is the one move of a plain move, or the two of a
    // swap: the models change, and the list is written, only once every move of the group has landed.
    struct Landing {
        engine::Ref<Food> food;
        int slotId = -1;
        int group = 0;
        bool landed = false;
    };

    void AssignSlot(MoveFoodType moveType, Food& food, int slotId);
    // group 0 starts a group of its own; the number of the group is returned.
    int Assign(Food& food, int slotId, int group = 0);
    void Land(const Food& food, int group);
    void SettleIfLanded(int group);
    void Settle(int group);
    // True while an item other than `except` is moving to that slot.
    bool IsHeadedTo(int slotId, const Food* except) const;
    // Takes the item off the board and out of the list, without writing or destroying it.
    void RemoveFromBoard(Food& food);
    void AssignEat(Food& food, StatType statType);
    void SwapFood(Food& pickupFood, Food& idleFood);
    void MergeFood(Food& pickupFood, Food& idleFood);
    static void Merge(FoodModel& moving, const FoodModel& target);
    void DestroyFood(Food& food);
    engine::Routine RunAutoMerge();

    void WriteFoodList() const;
    void PlaySound(AudioType type) const;

    std::vector<engine::Ref<Food>> _foods;
    engine::Ref<Food> _pickupFood;
    bool _isAutoMerge = false;
    std::vector<Landing> _landings;
    int _lastGroup = 0;
};

}  // namespace Zorvale
