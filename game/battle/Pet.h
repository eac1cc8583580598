// A pet on screen, in training and in battle: its stat levels, its battle numbers, the shape of its
// current evolution form and its four states (spawn, idle, eat, attack). In battle it rolls dice,
// declares ready, takes damage and dies; the stage's enemy decides by itself when to stop rolling.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Fwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiEvent.h"
#include "framework/mvc/View.h"
#include "game/data/EvolutionConfigItem.h"
#include "game/shell/ZVGame.h"

namespace engine {
class Animator;
}

namespace KLOFramework::StateMachine {
class StateMachine;
}

namespace Zorvale {

class BattleStatView;
class PetBattleModel;
class PetModel;
class PetShape;
class StageConfigItem;
enum class AudioType;

class Pet : public KLOFramework::MVC::View<ZVGame> {
public:
    // The pet template's resource path (the popup manager's pet template).
    static constexpr const char* kPath = "Prefabs/Pet";

    static constexpr float kSpawnSeconds = 0.8f;
    static constexpr float kAIStartSeconds = 0.5f;
    static constexpr float kVoiceDelaySeconds = 0.2f;
    static constexpr float kHitShakeSeconds = 0.2f;
    static constexpr int kHitShakeVibrato = 2;
    // A poke: the pet squashes (wider and lower, about its feet) and springs back twice, never taller
    // than it stands, so a big form never grows into what is drawn above it.
    static constexpr float kPokeSquash = 0.12f;
    static constexpr float kPokeSeconds = 0.45f;
    static constexpr int kPokeVibrato = 9;

    // What a die did to the power (the battle's power routine acts on it).
    enum class PowerOutcome {
        Charging,  // below 12: the pet may roll again or declare ready
        Full,      // exactly 12: ready, and it counts as a twelve
        Over,      // above 12: falls back to 6, then ready
    };

    // The four state objects, made once with the state machine and reused (game/battle/PetStates.h).
    class States;

    Pet();
    ~Pet() override;

    // The parent of the shape; set by the template (the pet's own object when unset).
    engine::Ref<engine::GameObject> parentModel;

    engine::UiEvent<Pet&> onPetDie;
    engine::UiEvent<Pet&> onPetReady;
    engine::UiEvent<Pet&, int> onPetRollDice;
    // After the pet's PetModel changed its HP level.
    engine::UiEvent<Pet&> onChangeLvHp;

    // Sets the pet up for a model: battle numbers (scaled by the stage row for the enemy), the shape of
    // its form, and the state machine back in spawn. cfg is the stage row, for the enemy only; it is
    // copied. Again after an evolution in training: a new battle model and shape, the grow-in again.
    void Init(std::shared_ptr<PetModel> petModel, bool isEnemy, const StageConfigItem* cfg = nullptr);
    // Stores the pet's battle stat panel. A template so this header needs only the panel's name.
    template <class StatView = BattleStatView>
    void InitView(StatView* view) {
        _view = engine::Ref<BattleStatView>(view);
    }

    Zorvale::PetShape* PetShape() const { return _petShape.Get(); }
    BattleStatView* View() const { return _view.Get(); }
    PetModel* Model() const { return _model.get(); }
    const std::shared_ptr<PetModel>& ModelPtr() const { return _model; }
    PetBattleModel* BattleModel() const { return _battleModel.get(); }
    const std::shared_ptr<PetBattleModel>& BattleModelPtr() const { return _battleModel; }
    KLOFramework::StateMachine::StateMachine* SMPet() const { return _smPet.get(); }
    States* State() const { return _states.get(); }
    bool IsEnemy() const { return _isEnemy; }
    // The shape's animator, or nullptr while there is no shape.
    engine::Animator* animator() const;
    // The evolution form shown: for the enemy the stage's model, for the player's pet the form of its
    // HP level. nullptr when the tables have none.
    const EvolutionConfigItem::EvolutionStat* Config() const;
    bool IsCanRollDice() const;
    // The enemy's dice AI is running.
    bool IsAIRunning() const { return _aiCo.IsRunning(); }
    bool IsSubscribedToRoundStart() const { return _roundStartToken.has_value(); }

    void Flip(bool isRight);
    // No more rolling until the power routine allows it; draws 1..6 and announces it.
    void RollDice();
    // Ready for combat; stops the enemy's AI, even when the AI itself is the caller.
    void Ready();
    void TurnStart();
    // A new round: not ready, power 0, may roll; the enemy starts its AI unless it runs already.
    void OnRoundStart();
    // Adds a die to the power and tells what the power routine must do next.
    PowerOutcome AddPower(int dice);
    // An overshooting pet's power after the fall-back (6).
    void FallBackPower();
    // Only from idle.
    void Attack();
    void Eat();
    // The reaction to a tap: the squash and the pet's voice. Only while it stands idle and still (not
    // growing in, eating, striking or evolving, nor moved by a tween) and not already reacting; true
    // when it played.
    bool Poke();
    // Whether a world point lies on the pet: the box of its form's art above its feet, at its scale.
    bool Covers(engine::Vec3 worldPoint) const;
    // One of the three voices of the pet's current form ("Pet2_3_idle1"), drawn at random; Undefined
    // (which the audio manager reports) when the form has none.
    AudioType IdleVoice() const;
    // Shakes, loses hit points down to 0 at most, and dies on every hit that leaves it at 0.
    void TakeDamage(int damage);
    void Die();
    void Spawn();
    void Ilde();
    void StopAI();
    void SetCanRollDice(bool value);
    void SetReady(bool value);

    // Through the audio manager when there is one.
    void PlaySound(AudioType type) const;

    // The pet template: the Pet on the root and the shape's parent as a child.
    static engine::Template BuildTemplate();

protected:
    void OnViewInit() override;
    void OnDestroy() override;

private:
    void InitBattleModel(const PetModel& petModel);
    void InitShape(const std::string& modelId);
    void SubscribeRoundStart();
    void UnsubscribeRoundStart();
    engine::Routine RunAI();

    std::shared_ptr<PetModel> _model;
    std::shared_ptr<PetBattleModel> _battleModel;
    std::unique_ptr<KLOFramework::StateMachine::StateMachine> _smPet;
    std::unique_ptr<States> _states;
    engine::Ref<Zorvale::PetShape> _petShape;
    engine::Ref<BattleStatView> _view;
    // The stage row of the enemy (the battle's stage); none for the player's pet.
    std::unique_ptr<const StageConfigItem> _cfgStage;
    bool _isEnemy = false;
    bool _isRight = true;
    engine::RoutineHandle _aiCo;
    std::optional<engine::UiEvent<>::Token> _roundStartToken;
};

}  // namespace Zorvale
