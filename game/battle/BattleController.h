// The one battle controller of the run: it lives on an object that survives scene loads, because its
// loading routines start in one scene and finish in the next. It switches scenes behind the loading
// popup, puts the player's pet and the stage's enemy on the battle map, runs the dice rounds and the
// combat of each round, and announces battle events class-wide.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec3.h"
#include "engine/ui/UiEvent.h"
#include "framework/mvc/MVCBase.h"
#include "game/data/StageConfigItem.h"
#include "game/shell/ZVGame.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Zorvale {

class BattleMap;
class Pet;
class PetModel;

class BattleController : public KLOFramework::MVC::MVCBase<ZVGame> {
public:
    // Class-wide announcements; anyone may subscribe, and raising one nobody hears does nothing. A new run
    // starts with none subscribed (ZVRunner clears them), so a forgotten subscriber dies with its run.
    // Once per battle load, as soon as the battle scene is there and before the pets are spawned.
    inline static engine::UiEvent<> onMapLoaded;
    // 0.5 s after each round begins.
    inline static engine::UiEvent<> onRoundStart;
    // When a pet dies: isWin is true exactly when the dead pet is the enemy. Raised once per battle, from
    // inside the killing strike. A listener may retry, leave or destroy the pets at once: that strike
    // still shows its damage text, and the combat never resumes. Also raised, with isWin false, when the
    // player leaves the stage from the pause menu (IsLeavingStage() is true then): a defeat like any other,
    // with no pet to play it on, and the battle goes back to training right after.
    inline static engine::UiEvent<bool, const StageConfigItem&> onStageOver;
    // When a pet's power reaches exactly 12.
    inline static engine::UiEvent<Pet&> onPetRoll12;

    // The round's timing, in seconds.
    static constexpr float kRoundStartSeconds = 0.5f;
    static constexpr float kPowerHoldSeconds = 0.5f;
    static constexpr float kOverPowerSeconds = 0.5f;
    static constexpr float kDiceLandingLifeSeconds = 3.f;
    static constexpr float kCombatStartSeconds = 0.25f;
    static constexpr float kFirstTickSeconds = 0.15f;
    static constexpr float kTickFactor = 0.8f;
    static constexpr float kAfterCountSeconds = 0.2f;
    static constexpr float kBeforeStrikesSeconds = 0.5f;
    static constexpr float kChargeSeconds = 0.5f;
    static constexpr float kChargeLifeSeconds = 2.f;
    static constexpr float kEnergyJumpSeconds = 0.5f;
    static constexpr float kEnergyLifeSeconds = 5.f;
    static constexpr int kEnergyJumpPowerMin = 30;
    static constexpr int kEnergyJumpPowerMax = 400;  // exclusive
    static constexpr int kCriticalEnergyOrbs = 3;
    // The map shakes in world units; a critical strike three times as hard and as fast.
    static constexpr float kShakeSeconds = 0.2f;
    static constexpr float kShakeStrength = 0.1f;
    static constexpr float kCriticalShakeStrength = 0.3f;
    static constexpr int kShakeVibrato = 100;
    static constexpr int kCriticalShakeVibrato = 300;
    static constexpr float kShakeRandomness = 90.f;

    // Starts the stage: an unknown mapId changes nothing; while a battle loads, the running load goes
    // on with its own row and only cfgStage takes the new one.
    void StartMap(int mapId);
    // The same stage again: fresh pets on a freshly loaded battle scene.
    void RetryBattle();
    // Forgets the battle's pets.
    void EndBattle();
    void EndBattleAndBackTrainingScene();
    // Switches to the scene behind the loading popup. No guard: each call starts its own load.
    void LoadScene(const std::string& sceneName);

    // The first pet in pets that is (not) the enemy; nullptr when there is none.
    Pet* GetUserPet() const;
    Pet* GetEnemyPet() const;
    // ceil(damage (x4 when critical) / (1 + armor x 0.06)), every step in single precision.
    static int CaculateDamage(bool isCritical, int damage, int armor);

    // The pets of the running battle (player's first) that still exist.
    std::vector<Pet*> Pets() const;
    // How many pets declared ready in the current round.
    int PetReadyCount() const { return static_cast<int>(_petReadys.size()); }
    // The stage being played; none before the first StartMap with a known stage.
    const StageConfigItem* CfgStage() const { return _hasCfgStage ? &_cfgStage : nullptr; }
    // The registered battle map; nullptr while no battle scene is loaded.
    static BattleMap* map();
    bool IsLoadingBattle() const { return _loadBattleCo.IsRunning(); }
    bool IsInCombat() const { return _combatCo.IsRunning(); }

    // The pause. While paused, the engine's time scale is 0: every routine of the battle, the enemy's AI,
    // the dice, the tweens and the count-down wait on scaled time, so all of it stands still where it was,
    // while real-time tweens (the pause menu's own) still run. It takes hold from the next frame: what the
    // frame of the tap had already begun finishes its step. Only a running battle pauses: both pets are
    // there, no load is under way and the stage is not over. Pause returns whether the battle is paused.
    bool CanPause() const;
    bool Pause();
    // The time scale as it was before the pause; nothing when not paused. Every end of a battle (its
    // end, a retry, leaving it, a new load, this controller going) resumes first.
    void Resume();
    bool IsPaused() const { return _isPaused; }
    // The player gives the stage up from the pause menu: the battle resumes, the stage ends as a defeat
    // (onStageOver with isWin false, no stage won, nothing paid) and the battle goes back to training.
    // False, and nothing happens, when there is no stage under way to leave (none, loading, or over).
    bool LeaveStage();
    // True while onStageOver is raised for a stage the player left.
    bool IsLeavingStage() const { return _isLeavingStage; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine RunLoadBattleScene(StageConfigItem cfg);
    void LoadPet(const StageConfigItem& cfg);
    Pet* SpawnPet(std::shared_ptr<PetModel> petModel, bool isEnemy, const StageConfigItem* cfg);
    // The pet's stat panel from the template at goView, under the battle canvas, given to the pet.
    void InitStatView(const std::string& goView, Pet& pet);
    // The battle HUD for the player's pet, under the battle canvas.
    void InitBattleView(Pet& pet);
    void StartRound();
    engine::Routine RunStartRound();
    void OnPetReady(Pet& pet);
    bool IsAllReady() const;
    void OnPetDie(Pet& pet);
    // The stage is over: no more pause, no further strike, and onStageOver is raised.
    void EndStage(bool isWin);
    void BackTrainingScene();
    engine::Routine RunLoadScene(std::string sceneName);
    engine::Transform* GetTransformBody(const Pet& pet) const;

    void OnPetRollDice(Pet& pet, int dice);
    engine::Routine RunAddPower(engine::Ref<Pet> pet, int dice);
    engine::Routine RunAnimationDice(engine::Ref<Pet> pet, int dice);
    void StartCombat();
    engine::Routine RunStartCombat();
    Pet* GetFirstPet() const;
    // The map's shake, the hit, its sound and its damage text.
    void Strike(Pet& lastPet, bool isCrit, int dmgFirstPet);
    void SpawnEnergy(Pet& firstPet, int count);
    // Forgets the pets and ends every routine of the battle (round start, powers, combat); the pets
    // that are still there stop being heard.
    void ClearPets();

    struct Entry {
        engine::Ref<Pet> pet;
        engine::UiEvent<Pet&>::Token dieToken = 0;
        engine::UiEvent<Pet&>::Token readyToken = 0;
        engine::UiEvent<Pet&, int>::Token rollToken = 0;
    };
    std::vector<Entry> _pets;
    std::vector<engine::Ref<Pet>> _petReadys;
    std::vector<engine::RoutineHandle> _powerCos;
    engine::RoutineHandle _roundCo;
    bool _isStageOver = false;
    bool _isPaused = false;
    float _timeScaleBeforePause = 1.f;
    bool _isLeavingStage = false;
    StageConfigItem _cfgStage;
    bool _hasCfgStage = false;
    engine::RoutineHandle _loadBattleCo;
    engine::RoutineHandle _combatCo;
};

}  // namespace Zorvale
