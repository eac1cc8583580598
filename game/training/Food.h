// One food item on the merge board: its model (level and slot), its display and the four phases of its
// life (spawn, idle, pickup, eat) on a state machine made by the first Init.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Fwd.h"
#include "engine/core/Ref.h"
#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace KLOFramework::StateMachine {
class StateBase;
class StateMachine;
}  // namespace KLOFramework::StateMachine

namespace Zorvale {

class FoodModel;
class FoodView;

class Food : public KLOFramework::MVC::View<ZVGame> {
public:
    // One instance of each state, bound to the item and its machine (game/training/FoodStates.h).
    struct States;

    Food();
    ~Food() override;

    // The name of an instance: "food@3" for the item in slot 3. Its parts carry their FoodView field names.
    static std::string ObjectName(int slotId) { return "food@" + std::to_string(slotId); }

    // Sizes in world units; items sort on the pet layer, above the pet.
    static constexpr float kIconSize = 1.3f;
    static constexpr float kFocusSize = 1.75f;
    static constexpr float kLevelTagSize = 0.7f;
    static constexpr float kLevelTagOffset = 0.5f;  // right and down from the centre
    static constexpr const char* kSortingLayer = "Pet";
    static constexpr int kSortingOrder = 10;
    static constexpr int kLabelFontSize = 24;

    // The item's display (from the template).
    engine::Ref<FoodView> view;

    // Stores the model here and in the view. The first call makes the state machine and enters spawn;
    // a later call changes to spawn (the current state exits first).
    void Init(std::shared_ptr<FoodModel> foodModel);

    const std::shared_ptr<FoodModel>& model() const { return model_; }
    KLOFramework::StateMachine::StateMachine* smFood() const { return smFood_.get(); }
    States* states() const { return states_.get(); }

    // Idle: the only phase in which an item takes part in an automatic merge.
    bool isMerge() const;
    // idle -> pickup; false (and no change) in any other phase.
    bool Pickup();
    // pickup -> idle; false otherwise.
    bool Placedown();
    // pickup -> eat; false otherwise.
    bool PlaceEatArea();

    // The food object template: icon, focus mark, level tag and label, sorting group, Food and FoodView.
    static constexpr const char* kPath = "Prefabs/Food";
    static engine::Template BuildTemplate();

protected:
    void Awake() override;

private:
    bool IsIn(const KLOFramework::StateMachine::StateBase& state) const;
    void Rename();

    std::shared_ptr<FoodModel> model_;
    std::unique_ptr<KLOFramework::StateMachine::StateMachine> smFood_;
    std::unique_ptr<States> states_;
};

}  // namespace Zorvale
