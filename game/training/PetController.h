// The training pet's controller: spawns the current pet beside the board, turns eaten food into stat
// experience, and plays the evolution show when the pet's HP level reaches a new form. It is also the one
// door through which stat experience reaches the current pet (feeding here, stage rewards from battle).
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec3.h"
#include "engine/ui/UiEvent.h"
#include "framework/mvc/MVCBase.h"
#include "game/data/StatType.h"
#include "game/shell/Palette.h"
#include "game/shell/TouchEventArgs.h"
#include "game/shell/ZVGame.h"

namespace engine {
class GameObject;
}

namespace Zorvale {

class Pet;
class PetModel;
class TrainingMap;

class PetController : public KLOFramework::MVC::MVCBase<ZVGame> {
public:
    // The evolution show, step by step (seconds); it lasts one frame plus their sum, 6.5 s.
    static constexpr float kAreaFadeInSeconds = 0.35f;
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr float kShrinkSeconds = 2.f;
    static constexpr float kGrowSeconds = 2.f;
    static constexpr float kBeforeShowOffSeconds = 1.f;
    static constexpr float kShowOffSeconds = 2.5f;
    static constexpr float kAreaFadeOutSeconds = 0.25f;
    static constexpr float kShowSeconds = kMoveSeconds + kShrinkSeconds + kBeforeShowOffSeconds + kShowOffSeconds +
                                          kMoveSeconds;
    // While evolving the pet draws above the board and the HUD layer's glow.
    static constexpr const char* kEvolutionSortingLayer = "HUD";
    static constexpr int kEvolutionSortingOrder = 6;
    // The gained experience's colour.
    static constexpr engine::Color kExpTextColor = Palette::kExpGainText;

    // Raised with the training pet after every eaten food item; the quest controller counts feeds by it.
    // Emptied when a run starts (ZVRunner).
    inline static engine::UiEvent<Pet&> onPetEat;

    // The spawned pet of the training scene, none before Load.
    engine::Ref<Pet> pet;

    // Spawns the current pet at its place beside the board and listens to the touches for taps on it.
    // Once per scene start, after the board.
    void Load();
    // The pet's eating reaction, then onPetEat with the pet.
    void PetEat();
    // The experience of one eaten item of that food level, added to the stat of the spot it was fed to,
    // and shown as "+N" floating over the pet's mouth. A food level without a row is logged.
    void AddExp(StatType statType, int foodLevel);
    // Adds experience to one stat of the current pet, raises its level one step at a time while the
    // experience covers the level's row (each step announces its level), keeps the rest and writes the
    // pet list. Works from any scene, since stage rewards are paid in the battle scene where no training
    // controller exists. No current pet or a stat without a table is logged and changes nothing.
    static void AddExp(StatType statType, double amount);

    // The evolution show is running.
    bool IsEvolutionRunning() const { return _evolutionCo.IsRunning(); }

    // A touch that begins and ends on the pet without moving further than this (world units) is a tap.
    static constexpr float kTapSlop = 0.4f;
    // The touch input's listener: a tap on the pet pokes it (Pet::Poke). A touch that begins within
    // reach of an item belongs to the board, so a drag of food is never a tap, whatever it passes over.
    void PetController_onTouch(const TouchEventArgs& e);

protected:
    void Awake() override;
    // A show cut short (the scene is left, or the controller switched off) is taken down here: the
    // routine stops, the model's evolution flag (which outlives the scene) goes back to false, and the
    // show's tweens and effect go.
    void OnDisable() override;
    void OnDestroy() override;

private:
    Pet* SpawnPet(std::shared_ptr<PetModel> petModel);
    // Each HP level change of the pet: a form's level starts the show, any other level refreshes the pet.
    void ChangeModelPet(Pet& changed);
    engine::Routine RunAnimationEvolution(engine::Ref<Pet> evolving);
    // Every sorting group on the object and its active children.
    static void SetEnableSortingGroup(engine::GameObject& object, bool isEnable);
    TrainingMap* map() const;
    void EndEvolution();

    engine::RoutineHandle _evolutionCo;
    std::optional<uint64_t> lvHpToken_;
    engine::Ref<engine::GameObject> evolutionEffect_;
    std::shared_ptr<PetModel> evolvingModel_;
    // Where the touch that may be a tap on the pet began; none once it moved off or began elsewhere.
    std::optional<engine::Vec3> tapStart_;
};

}  // namespace Zorvale
