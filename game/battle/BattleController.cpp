// The battle's flow (loading, spawning, rounds, the end of a stage) and its combat resolution (dice to
// power, the count-down, the strikes and their damage).
#include "game/battle/BattleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "framework/StringHelper.h"
#include "framework/state_machine/StateMachine.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleMap.h"
#include "game/battle/BattleStatView.h"
#include "game/battle/BattleView.h"
#include "game/battle/DiceView.h"
#include "game/battle/EffectView.h"
#include "game/battle/Pet.h"
#include "game/battle/PetBattleModel.h"
#include "game/battle/PetStates.h"
#include "game/battle/TextView.h"
#include "game/data/ConfigManager.h"
#include "game/data/EvolutionConfig.h"
#include "game/data/StageConfig.h"
#include "game/data/ZVConfig.h"
#include "game/models/InGameModel.h"
#include "game/models/ModelManager.h"
#include "game/models/PetListModel.h"
#include "game/models/PetModel.h"
#include "game/progression/popups/PopupLoadingView.h"
#include "game/shell/AudioManager.h"
#include "game/shell/AudioType.h"
#include "game/shell/CanvasUIBattleView.h"
#include "game/shell/PopupManager.h"

namespace Zorvale {

using KLOFramework::KLOHelper;
using KLOFramework::Singleton;
using engine::Ref;

namespace {

// Drives a battle as a chain of coroutines and listeners. StartMap loads the battle scene, LoadPet
// spawns the user's pet and its enemy, and StartRound announces a round. Dice events turn into
// power through RunAddPower, and once both pets have declared themselves ready, RunStartCombat
// cancels their power against each other and lets the stronger one strike with what is left. That
// routine then starts the next round, unless a death has called EndStage. _isStageOver shuts out
// late events, ClearPets stops the round, dice and combat routines, and pets are re-checked
// through Ref after waits because they can vanish meanwhile.
constexpr engine::Color kDamageColor{1.f, 0.f, 0.f, 1.f};

// Without an AudioManager the sound is skipped, so battle logic never depends on audio being
// present.
void Play(AudioType type) {
    if (AudioManager* audio = Singleton<AudioManager>::instance()) audio->PlayEffect(type);
}

// Converts a map position for use on the battle canvas. With no main camera the world point comes
// back unchanged, so callers still get a usable value.
engine::Vec3 ScreenPoint(engine::Vec3 world) {
    const engine::Camera* camera = engine::Camera::Main();
    return camera ? camera->WorldToScreenPoint(world) : world;
}

}  // namespace

void BattleController::Awake() { Singleton<BattleController>::Set(this); }

// ClearPets goes first: it detaches the pet listeners, stops the routines and, through Resume,
// restores the time scale, so destroying the controller during a pause does not leave the engine's
// clock at 0. The instance is unset last, so it can still be found during the earlier steps.
void BattleController::OnDestroy() {
    ClearPets();
    MVCBase::OnDestroy();
    Singleton<BattleController>::Unset(this);
}

BattleMap* BattleController::map() { return Singleton<BattleMap>::instance(); }

// Builds a new list on each call, in spawn order and without pets that were destroyed. The
// pointers are good for immediate use; code that waits must hold a Ref instead.
std::vector<Pet*> BattleController::Pets() const {
    std::vector<Pet*> pets;
    for (const Entry& entry : _pets)
        if (Pet* pet = entry.pet.Get()) pets.push_back(pet);
    return pets;
}

Pet* BattleController::GetUserPet() const {
    for (Pet* pet : Pets())
        if (!pet->IsEnemy()) return pet;
    return nullptr;
}

Pet* BattleController::GetEnemyPet() const {
    for (Pet* pet : Pets())
        if (pet->IsEnemy()) return pet;
    return nullptr;
}

// ---- the flow of a battle ----

void BattleController::StartMap(int mapId) {
    // The row is looked up before anything is changed, so an unknown stage leaves the stored stage
    // and the running battle as they were.
    const ConfigManager* configs = app() ? app()->configs() : nullptr;
    const StageConfigItem* row =
        configs && configs->stageConfig ? configs->stageConfig->GetConfig(mapId) : nullptr;
    if (!row) {
        engine::Log::Error(KLOHelper::Format("BattleController: stage {0} is not in the stage table", mapId));
        return;
    }
    // A copy is kept because RetryBattle needs the map id later and EndStage passes the row to its
    // listeners.
    _cfgStage = *row;
    _hasCfgStage = true;
    // A load already under way is not doubled; its handle is reset at the end of
    // RunLoadBattleScene.
    if (_loadBattleCo.IsRunning()) return;
    _loadBattleCo = StartRoutine(RunLoadBattleScene(*row));
}

// The row is taken by value: the coroutine suspends during the scene load, and its own copy stays
// valid whatever happens to the caller's.
engine::Routine BattleController::RunLoadBattleScene(StageConfigItem cfg) {
    // Whatever ran for the last battle ends here; its scene goes with this load.
    ClearPets();
    // Held as a Ref because the popup may be destroyed while the scene loads; the test after the
    // wait then skips closing it.
    engine::Ref<engine::GameObject> loading;
    if (PopupManager* popups = Singleton<PopupManager>::instance())
        loading = engine::Ref<engine::GameObject>(popups->ShowPopup(PopupType::Loading));
    auto operation = engine().scenes().LoadSceneAsync(ZVConfig::CONST::SCENE_BATTLE_NAME);
    co_await engine::WaitFor(operation);
    if (loading) {
        if (auto* view = loading->GetComponent<PopupLoadingView>()) view->Close();
    }
    // Listeners hear of the map before any pet exists. LoadPet has to follow the load, since
    // SpawnPet looks up the BattleMap and the panels need the battle canvas.
    onMapLoaded.Invoke();
    LoadPet(cfg);
    StartRound();
    _loadBattleCo = {};
}

void BattleController::LoadPet(const StageConfigItem& cfg) {
    ClearPets();
    // Must be cleared before StartRound runs, which refuses to start a round while the flag of the
    // previous stage is still set.
    _isStageOver = false;
    ModelManager* models = app() ? app()->models() : nullptr;
    const ConfigManager* configs = app() ? app()->configs() : nullptr;
    if (!models || !models->petListModel || !configs || !configs->evolutionConfig) {
        engine::Log::Error("BattleController: no models or tables to spawn the battle's pets from");
        return;
    }

    // CurrentPet gives a raw pointer, but SpawnPet shares ownership of the model. The list is
    // searched for the shared_ptr with the same address, so the battle uses the player's own model
    // and not a copy.
    std::shared_ptr<PetModel> userModel;
    if (PetModel* current = models->petListModel->CurrentPet()) {
        for (const std::shared_ptr<PetModel>& model : models->petListModel->PetList())
            if (model.get() == current) userModel = model;
    }
    const EvolutionConfigItem* evolution = configs->evolutionConfig->GetConfigByModel(cfg.modelId);
    if (!userModel || !evolution) {
        engine::Log::Error(KLOHelper::Format("BattleController: stage {0} has no {1}", cfg.mapId,
                                             userModel ? "evolution row for " + cfg.modelId : "current pet"));
        return;
    }

    Pet* user = SpawnPet(userModel, false, nullptr);
    // The enemy has no entry in the player's list, so a new model is made for it from the
    // evolution row's pet id and the stage's HP, attack and armor levels.
    auto enemyModel = std::make_shared<PetModel>(evolution->petId, cfg.lvHp, cfg.lvAttack, cfg.lvArmor);
    Pet* enemy = SpawnPet(enemyModel, true, &cfg);
    if (!user || !enemy) return;
    InitBattleView(*user);
    // The panels are cross-linked only here, when both pets exist, because each shows the
    // opponent's models too. View() is null when a panel could not be built.
    if (BattleStatView* view = user->View()) view->SetEnemy(enemy->BattleModelPtr(), enemy->ModelPtr());
    if (BattleStatView* view = enemy->View()) view->SetEnemy(user->BattleModelPtr(), user->ModelPtr());
}

void BattleController::InitStatView(const std::string& goView, Pet& pet) {
    engine::Transform* canvas = CanvasUIBattleView::CanvasTranform();
    // Built under the canvas, so its layout is laid out in the canvas's rect from the start.
    engine::GameObject* go = canvas ? engine().Instantiate(goView, canvas) : nullptr;
    if (!go) {
        engine::Log::Error("BattleController: no battle canvas or stat panel template \"" + goView + "\"");
        return;
    }
    BattleStatView* view = go->GetComponent<BattleStatView>();
    // A template may already carry the component; it is added only when missing, so a panel never
    // gets a second one.
    if (!view) view = go->AddComponent<BattleStatView>();
    view->Set(pet.BattleModelPtr(), pet.ModelPtr());
    pet.InitView(view);
}

// Called for the user's pet only; the enemy gets a stat panel but no HUD. A missing canvas or
// template is logged and the battle goes on without the HUD.
void BattleController::InitBattleView(Pet& pet) {
    engine::Transform* canvas = CanvasUIBattleView::CanvasTranform();
    const std::string path = PopupManager::TemplatePath(&PopupAssets::battleViewTemplate, BattleView::kPath);
    engine::GameObject* go = canvas ? engine().Instantiate(path, canvas) : nullptr;
    if (!go) {
        engine::Log::Error("BattleController: no battle canvas or battle HUD template \"" + path + "\"");
        return;
    }
    BattleView* view = go->GetComponent<BattleView>();
    if (!view) view = go->AddComponent<BattleView>();
    view->Set(&pet);
}

// Returns nullptr when there is no map or the pet template cannot be built; LoadPet then leaves
// the panels unlinked. The stage row is passed on to Init for an enemy only.
Pet* BattleController::SpawnPet(std::shared_ptr<PetModel> petModel, bool isEnemy, const StageConfigItem* cfg) {
    BattleMap* battleMap = map();
    if (!battleMap || !battleMap->parentObject) {
        engine::Log::Error("BattleController: no battle map to put the pets on");
        return nullptr;
    }
    const std::string path = PopupManager::TemplatePath(&PopupAssets::petTemplate, Pet::kPath);
    engine::GameObject* go = engine().Instantiate(path);
    if (!go) return nullptr;
    Pet* pet = go->GetComponent<Pet>();
    if (!pet) pet = go->AddComponent<Pet>();
    pet->Init(std::move(petModel), isEnemy, isEnemy ? cfg : nullptr);
    InitStatView(isEnemy ? PopupManager::TemplatePath(&PopupAssets::enemyStatTemplate, BattleStatView::kEnemyPath)
                         : PopupManager::TemplatePath(&PopupAssets::userStatTemplate, BattleStatView::kUserPath),
                 *pet);
    if (isEnemy) pet->Flip(false);

    // The listeners capture a Ref and not this, so an event raised after the controller is gone
    // does nothing. The tokens are stored in the entry because ClearPets needs them to remove
    // exactly these listeners.
    Ref<BattleController> self(this);
    Entry entry;
    entry.pet = Ref<Pet>(pet);
    entry.dieToken = pet->onPetDie.AddListener([self](Pet& p) {
        if (BattleController* c = self.Get()) c->OnPetDie(p);
    });
    entry.readyToken = pet->onPetReady.AddListener([self](Pet& p) {
        if (BattleController* c = self.Get()) c->OnPetReady(p);
    });
    entry.rollToken = pet->onPetRollDice.AddListener([self](Pet& p, int dice) {
        if (BattleController* c = self.Get()) c->OnPetRollDice(p, dice);
    });
    _pets.push_back(std::move(entry));

    // Parented first, without keeping the world position, and then placed: the stand's world
    // position is applied last and so decides where the pet ends up. Without a stand the pet keeps
    // its template offset under the map.
    go->transform().SetParent(&battleMap->parentObject->transform(), false);
    engine::GameObject* stand = isEnemy ? battleMap->enemyPos.Get() : battleMap->userPos.Get();
    if (stand) go->transform().SetPosition(stand->transform().Position());
    return pet;
}

void BattleController::StartRound() {
    // A finished stage has no more rounds, whatever asks for one.
    if (_isStageOver) return;
    // The roll counter covers a single round, so it returns to 0 before onRoundStart lets anyone
    // react; OnPetRollDice raises it again.
    if (ModelManager* models = app() ? app()->models() : nullptr; models && models->inGameModel)
        models->inGameModel->SetRollAmountInPhase(0);
    _roundCo = StartRoutine(RunStartRound());
}

engine::Routine BattleController::RunStartRound() {
    co_await engine::WaitForSeconds(kRoundStartSeconds);
    onRoundStart.Invoke();
}

void BattleController::OnPetReady(Pet& pet) {
    if (_isStageOver) return;
    // A second declaration of the same pet in a round must not stand in for the other pet's.
    if (std::any_of(_petReadys.begin(), _petReadys.end(), [&pet](const Ref<Pet>& p) { return p == &pet; })) return;
    // Combat starts inside the call that completes the set. With two pets the first declaration
    // only waits and the second one starts the fight.
    _petReadys.emplace_back(&pet);
    if (IsAllReady()) StartCombat();
}

// Comparing sizes is enough only because OnPetReady refuses duplicates. The test for an empty list
// keeps 0 == 0 from counting as ready when no pets are registered.
bool BattleController::IsAllReady() const { return !_pets.empty() && _petReadys.size() == _pets.size(); }

void BattleController::OnPetDie(Pet& pet) {
    // A pet at 0 dies on every further hit; the stage ends once.
    if (_isStageOver) return;
    // The stage is won exactly when the pet that died is the enemy.
    EndStage(pet.IsEnemy());
}

void BattleController::EndStage(bool isWin) {
    // Set before the listeners run: from here OnPetDie, OnPetReady and StartRound return at once,
    // so a dice routine that is still finishing cannot open another fight. LoadPet clears the flag
    // for the next battle.
    _isStageOver = true;
    // A kill can land in the frame of a pause's tap (the pause holds from the next frame): the end of the
    // stage is then played at once, not under a pause menu.
    Resume();
    // Safe from inside the combat routine: its current step finishes, and it never resumes.
    if (_combatCo.IsRunning()) StopRoutine(_combatCo);
    _combatCo = {};
    onStageOver.Invoke(isWin, _cfgStage);
}

bool BattleController::CanPause() const {
    // Pausing needs a battle in progress: both pets alive as objects, no load running and the
    // stage undecided.
    return !_isStageOver && !_isPaused && !IsLoadingBattle() && GetUserPet() && GetEnemyPet();
}

bool BattleController::Pause() {
    // Already paused counts as success, but returns before the scale is saved. Saving again would
    // store 0, and Resume could then never restart time.
    if (_isPaused) return true;
    if (!CanPause()) return false;
    engine::Time& time = engine().time();
    _timeScaleBeforePause = time.timeScale;
    time.timeScale = 0.f;
    _isPaused = true;
    return true;
}

void BattleController::Resume() {
    if (!_isPaused) return;
    _isPaused = false;
    // Restores the scale found at the pause rather than 1, so a battle running at scale 2
    // continues at 2.
    engine().time().timeScale = _timeScaleBeforePause;
}

bool BattleController::LeaveStage() {
    // A paused battle may be left, so _isPaused is not tested here; EndStage resumes time before
    // it tells its listeners.
    if (_isStageOver || IsLoadingBattle() || !GetUserPet() || !GetEnemyPet()) return false;
    // Leaving counts as a loss. The flag is up only while the onStageOver listeners run, which
    // lets them tell a stage that was left from one that was lost in combat.
    _isLeavingStage = true;
    EndStage(false);
    _isLeavingStage = false;
    EndBattleAndBackTrainingScene();
    return true;
}

void BattleController::EndBattle() { ClearPets(); }

void BattleController::EndBattleAndBackTrainingScene() {
    EndBattle();
    BackTrainingScene();
}

void BattleController::BackTrainingScene() {
    // Popups are closed before the load starts, because RunLoadScene opens the loading popup, and
    // closing everything afterwards would take that one down as well.
    if (PopupManager* popups = Singleton<PopupManager>::instance()) popups->CloseAllPopup();
    StartRoutine(RunLoadScene(ZVConfig::CONST::SCENE_TRAINING_NAME));
}

void BattleController::RetryBattle() {
    // The old battle is cleared even when no stage is stored. StartMap then looks the row up again
    // by its map id instead of reusing the stored copy.
    ClearPets();
    if (PopupManager* popups = Singleton<PopupManager>::instance()) popups->CloseAllPopup();
    if (!_hasCfgStage) {
        engine::Log::Error("BattleController: no stage to retry");
        return;
    }
    StartMap(_cfgStage.mapId);
}

void BattleController::ClearPets() {
    // No battle is left behind paused, and a new one never starts paused.
    Resume();
    // Pets may outlive this call, since nothing here destroys them. Their listeners are removed so
    // that a late event from an old pet cannot reach the next battle. An entry whose pet is
    // already destroyed needs no removal.
    for (Entry& entry : _pets) {
        if (Pet* pet = entry.pet.Get()) {
            pet->onPetDie.RemoveListener(entry.dieToken);
            pet->onPetReady.RemoveListener(entry.readyToken);
            pet->onPetRollDice.RemoveListener(entry.rollToken);
        }
    }
    _pets.clear();
    _petReadys.clear();
    // Dice routines go too; otherwise one could still add power or declare a pet ready after the
    // battle was cleared. The load routine is left alone because it calls this function itself,
    // directly and through LoadPet.
    for (engine::RoutineHandle& co : _powerCos)
        if (co.IsRunning()) StopRoutine(co);
    _powerCos.clear();
    if (_roundCo.IsRunning()) StopRoutine(_roundCo);
    _roundCo = {};
    if (_combatCo.IsRunning()) StopRoutine(_combatCo);
    _combatCo = {};
}

void BattleController::LoadScene(const std::string& sceneName) { StartRoutine(RunLoadScene(sceneName)); }

// The name is taken by value so that it lives in the coroutine's frame and not in the caller's
// argument.
engine::Routine BattleController::RunLoadScene(std::string sceneName) {
    engine::Ref<engine::GameObject> loading;
    if (PopupManager* popups = Singleton<PopupManager>::instance())
        loading = engine::Ref<engine::GameObject>(popups->ShowPopup(PopupType::Loading));
    // An unknown scene is reported by the scene manager; the popup then closes at once.
    auto operation = engine().scenes().LoadSceneAsync(sceneName);
    co_await engine::WaitFor(operation);
    if (loading) {
        if (auto* view = loading->GetComponent<PopupLoadingView>()) view->Close();
    }
}

// Returns the map's body marker for the pet's side, not a part of the pet itself. It is nullptr
// without a map or marker, so callers need a fallback.
engine::Transform* BattleController::GetTransformBody(const Pet& pet) const {
    BattleMap* battleMap = map();
    if (!battleMap) return nullptr;
    engine::GameObject* body = pet.IsEnemy() ? battleMap->enemyBodyPos.Get() : battleMap->userBodyPos.Get();
    return body ? &body->transform() : nullptr;
}

// ---- dice to power ----

void BattleController::OnPetRollDice(Pet& pet, int dice) {
    // Finished handles are dropped first, so the list holds running routines plus the new one and
    // does not grow with every roll.
    std::erase_if(_powerCos, [](const engine::RoutineHandle& co) { return !co.IsRunning(); });
    _powerCos.push_back(StartRoutine(RunAddPower(Ref<Pet>(&pet), dice)));
    // Enemy rolls do not count towards the round's roll amount.
    if (!pet.IsEnemy()) {
        if (ModelManager* models = app() ? app()->models() : nullptr; models && models->inGameModel)
            models->inGameModel->SetRollAmountInPhase(models->inGameModel->RollAmountInPhase() + 1);
    }
}

engine::Routine BattleController::RunAnimationDice(Ref<Pet> pet, int dice) {
    engine::Transform* canvas = CanvasUIBattleView::CanvasTranform();
    const std::string path = PopupManager::TemplatePath(&PopupAssets::diceTemplate, DiceView::kPath);
    engine::GameObject* go = canvas && pet ? engine().Instantiate(path) : nullptr;
    DiceView* view = go ? go->GetComponent<DiceView>() : nullptr;
    // With no canvas, pet or DiceView the animation ends at once. RunAddPower then carries on, so
    // the roll still gives its power.
    if (!view) co_return;
    // The die flies out of the pet, stops over its stat panel and slides into the panel's gauge. The
    // panel is UI, so its points are screen points already. Without a panel it ends over the pet's body.
    const engine::Vec3 start = ScreenPoint(pet->transform().Position());
    engine::Transform* body = GetTransformBody(*pet);
    const engine::Vec3 bodyAt = body ? ScreenPoint(body->Position()) : start;
    const BattleStatView* panel = pet->View();
    engine::Transform* stop = panel ? panel->dicePos() : nullptr;
    engine::Transform* gauge = panel ? panel->sldPos() : nullptr;
    view->Set(dice, start, stop ? stop->Position() : bodyAt, gauge ? gauge->Position() : bodyAt);
    go->transform().SetParent(canvas, false);
    Ref<DiceView> dieRef(view);
    // Named, not a temporary of the co_await: GCC 12 destroys such temporaries twice, and this one
    // holds a handle.
    engine::WaitUntil landed([dieRef] { return !dieRef || dieRef->isComplete; });
    co_await landed;
}

engine::Routine BattleController::RunAddPower(Ref<Pet> pet, int dice) {
    // The power is added only after the die has landed, so the gauge does not run ahead of the
    // animation. The pet is checked again because it may be gone by then.
    co_await RunAnimationDice(pet, dice);
    if (!pet) co_return;
    if (engine::Transform* canvas = CanvasUIBattleView::CanvasTranform()) {
        const std::string path =
            PopupManager::TemplatePath(&PopupAssets::diceLandingEffect, BattleEffects::kDiceLandingPath);
        if (engine::GameObject* landing = engine().Instantiate(path, canvas)) {
            const BattleStatView* panel = pet->View();
            engine::Transform* gauge = panel ? panel->sldPos() : nullptr;
            engine::Transform* body = GetTransformBody(*pet);
            // The effect sits on the gauge, which is already in screen space. The body and pet
            // positions are world points and have to be converted first.
            landing->transform().SetPosition(gauge ? gauge->Position()
                                                   : ScreenPoint(body ? body->Position() : pet->transform().Position()));
            engine().Destroy(landing, kDiceLandingLifeSeconds);
        }
    }
    // The outcome is kept across the hold below, so the branch taken is the one this roll caused,
    // even if the power changes in the meantime.
    const Pet::PowerOutcome outcome = pet->AddPower(dice);
    Play(AudioType::AddPower);
    co_await engine::WaitForSeconds(kPowerHoldSeconds);
    if (!pet) co_return;
    // Over drops the power back, waits and then declares the pet ready; Full declares it ready
    // straight after its event. Only Charging calls TurnStart, so the pet's turn goes on.
    switch (outcome) {
        case Pet::PowerOutcome::Over:
            Play(AudioType::OverPower);
            pet->FallBackPower();
            co_await engine::WaitForSeconds(kOverPowerSeconds);
            if (pet) pet->Ready();
            break;
        case Pet::PowerOutcome::Full:
            onPetRoll12.Invoke(*pet);
            Play(AudioType::FullPower);
            // Tested again because an onPetRoll12 listener may have destroyed the pet.
            if (pet) pet->Ready();
            break;
        case Pet::PowerOutcome::Charging: pet->TurnStart(); break;
    }
}

// ---- combat ----

Pet* BattleController::GetFirstPet() const {
    const std::vector<Pet*> pets = Pets();
    // Starts below 0 so that pets at power 0 still qualify. On a tie the pet spawned first is
    // returned, which is the user's. The result is nullptr only when no pet has a battle model.
    int highest = -1;
    for (Pet* pet : pets)
        if (pet->BattleModel()) highest = std::max(highest, pet->BattleModel()->Power());
    for (Pet* pet : pets)
        if (pet->BattleModel() && pet->BattleModel()->Power() == highest) return pet;
    return nullptr;
}

int BattleController::CaculateDamage(bool isCritical, int damage, int armor) {
    // Armor divides the damage instead of being subtracted, and the result is rounded up, so
    // positive damage against armor of 0 or more never drops to 0. Example: damage 10 against
    // armor 5 gives 10 / (5 * 0.06 + 1) = 10 / 1.3 = 7.69, so 8. A critical multiplies the damage
    // before the division.
    const float numerator = static_cast<float>(isCritical ? damage * ZVConfig::CONST::BONUS_MAX_POWER : damage);
    // Two separately rounded single-precision steps: volatile keeps the compiler from fusing them.
    volatile float scaled = static_cast<float>(armor) * 0.06f;
    volatile float denominator = scaled + 1.f;
    volatile float quotient = numerator / denominator;
    return static_cast<int>(std::ceil(quotient));
}

void BattleController::StartCombat() {
    // Emptied at the start of the fight, so both pets have to declare themselves again in the next
    // round.
    _petReadys.clear();
    _combatCo = StartRoutine(RunStartCombat());
}

engine::Routine BattleController::RunStartCombat() {
    co_await engine::WaitForSeconds(kCombatStartSeconds);
    Ref<Pet> userPet(GetUserPet());
    Ref<Pet> enemyPet(GetEnemyPet());
    if (!userPet || !enemyPet || !userPet->BattleModel() || !enemyPet->BattleModel()) {
        engine::Log::Error("BattleController: combat without both pets");
        _combatCo = {};
        co_return;
    }
    const int userPower = userPet->BattleModel()->Power();
    const int enemyPower = enemyPet->BattleModel()->Power();
    // Despite its name this is the smaller of the two powers, the part both sides lose. With 9
    // against 4 the loop ticks four times and leaves 5 and 0, so the stronger pet gets five
    // strikes.
    const int differentAmount = std::min(userPower, enemyPower);
    // Decided before the count-down, which lowers both powers and would hide that one of them had
    // reached the maximum.
    const bool isCritical = std::max(userPower, enemyPower) == ZVConfig::CONST::MAX_POWER;
    double duration = kFirstTickSeconds;
    for (int i = 0; i < differentAmount; ++i) {
        co_await engine::WaitForSeconds(duration);
        // The wait is scaled after each tick, so the waits form a geometric series: first
        // kFirstTickSeconds, then that times kTickFactor, and so on.
        duration *= kTickFactor;
        Play(AudioType::Tick);
        for (const Ref<Pet>& pet : {userPet, enemyPet})
            if (pet) pet->BattleModel()->SetPower(pet->BattleModel()->Power() - 1);
    }
    co_await engine::WaitForSeconds(kAfterCountSeconds);
    // Chosen after the count-down, when the pet with power left is the striker. With equal powers
    // both stand at 0, so the amount below is 0 and the routine goes straight to the next round.
    Ref<Pet> firstPet(GetFirstPet());
    Ref<Pet> lastPet;
    for (Pet* pet : Pets())
        if (pet != firstPet.Get()) {
            lastPet = Ref<Pet>(pet);
            break;
        }
    co_await engine::WaitForSeconds(kBeforeStrikesSeconds);
    // Read once, because the loop spends one power per strike; testing the live value against i
    // would end it about halfway.
    const int amount = firstPet && lastPet ? firstPet->BattleModel()->Power() : 0;
    for (int i = 0; i < amount; ++i) {
        if (!firstPet || !lastPet) {
            _combatCo = {};
            co_return;  // the pets went without a death: no new round
        }
        // Only the last strike can be critical. With three strikes and a full roll, the first two
        // are normal and the third gets the bonus.
        const bool isCrit = i + 1 == amount && isCritical;
        firstPet->BattleModel()->SetPower(firstPet->BattleModel()->Power() - 1);
        Play(AudioType::Energy);
        SpawnEnergy(*firstPet, isCrit ? kCriticalEnergyOrbs : 1);

        engine::GameObject* charge = nullptr;
        BattleMap* battleMap = map();
        const std::string chargePath = PopupManager::TemplatePath(&PopupAssets::chargeEffect, BattleEffects::kChargePath);
        if (battleMap && battleMap->parentObject) {
            charge = engine().Instantiate(chargePath, &battleMap->parentObject->transform());
            if (engine::Transform* body = GetTransformBody(*firstPet); charge && body)
                charge->transform().SetPosition(body->Position());
        }
        // The charge hangs under the map and can go with it during the wait, so it is held as a
        // Ref and tested before Destroy.
        Ref<engine::GameObject> chargeRef(charge);
        co_await engine::WaitForSeconds(kChargeSeconds);
        if (chargeRef) engine().Destroy(chargeRef.Get(), kChargeLifeSeconds);
        if (!firstPet || !lastPet) {
            _combatCo = {};
            co_return;  // the pets went without a death: no new round
        }
        // Worked out before the shot flies and applied when it lands, so changes to the stats
        // during the flight do not affect this strike.
        const int dmgFirstPet =
            CaculateDamage(isCrit, firstPet->BattleModel()->Attack(), lastPet->BattleModel()->Armor());
        firstPet->Attack();
        Play(AudioType::Shoot);
        engine::Transform* from = GetTransformBody(*firstPet);
        engine::Transform* to = GetTransformBody(*lastPet);
        const EvolutionConfigItem::EvolutionStat* form = firstPet->Config();
        const std::string shotPath = PopupManager::TemplatePath(&PopupAssets::shotEffectTemplate, EffectView::kPath);
        engine::Transform* effects = battleMap && battleMap->parentObject ? &battleMap->parentObject->transform() : nullptr;
        // The shot is optional: if a body marker, the form or the map is missing, the wait is
        // skipped and the strike lands at once.
        engine::GameObject* shotGo = from && to && form && effects ? engine().Instantiate(shotPath, effects) : nullptr;
        if (EffectView* shot = shotGo ? shotGo->GetComponent<EffectView>() : nullptr) {
            shot->Set(*form, *from, *to);
            Ref<EffectView> shotRef(shot);
            engine::WaitUntil hit([shotRef] { return !shotRef || shotRef->isComplete; });
            co_await hit;
        }
        if (!firstPet || !lastPet) {
            _combatCo = {};
            co_return;  // the pets went without a death: no new round
        }
        Strike(*lastPet, isCrit, dmgFirstPet);
        // A kill stops this routine, but a stopped routine only ends at its next suspension, and the wait
        // below does not suspend when the attacker is already idle: without this return the loop would
        // spend power on the next strike, or start a new round under the result popup.
        if (_isStageOver) co_return;
        // The next strike waits until the attacker is back in its ilde state. A missing pet,
        // machine or state also ends the wait, so the routine cannot hang here.
        engine::WaitUntil idle([firstPet] {
            return !firstPet || !firstPet->SMPet() || !firstPet->State() ||
                   firstPet->SMPet()->CurrentState() == &firstPet->State()->ilde;
        });
        co_await idle;
    }
    // The new round runs under its own handle, _roundCo, so clearing _combatCo afterwards does not
    // touch it.
    StartRound();
    _combatCo = {};
}

void BattleController::Strike(Pet& lastPet, bool isCrit, int dmgFirstPet) {
    engine::Transform* to = GetTransformBody(lastPet);
    // Taken before TakeDamage, whose listeners may destroy the pet. After that call nothing here
    // reads lastPet again, and the damage text relies on this saved point.
    const engine::Vec3 textAt = to ? to->Position() : lastPet.transform().Position();
    if (BattleMap* battleMap = map()) {
        engine::DoShakePosition(battleMap->transform(), kShakeSeconds,
                                isCrit ? kCriticalShakeStrength : kShakeStrength,
                                isCrit ? kCriticalShakeVibrato : kShakeVibrato, kShakeRandomness, false, true);
    }
    // A kill runs OnPetDie from here, and its listeners may end the battle or destroy the pets.
    lastPet.TakeDamage(dmgFirstPet);
    Play(engine::Random::Global().Range(0, 2) == 0 ? AudioType::TakeDamage1 : AudioType::TakeDamage2);
    engine::Transform* canvas = CanvasUIBattleView::CanvasTranform();
    const std::string path = PopupManager::TemplatePath(&PopupAssets::textViewTemplate, TextView::kPath);
    engine::GameObject* go = canvas ? engine().Instantiate(path) : nullptr;
    if (TextView* text = go ? go->GetComponent<TextView>() : nullptr) {
        const std::string amount = KLOFramework::StringHelper::ToDamage(static_cast<double>(dmgFirstPet));
        text->Set(textAt, KLOHelper::Format(isCrit ? "Critical -{0}" : "-{0}", amount), kDamageColor);
        go->transform().SetParent(canvas, false);
    }
}

void BattleController::SpawnEnergy(Pet& firstPet, int count) {
    engine::Transform* canvas = CanvasUIBattleView::CanvasTranform();
    const std::string path = PopupManager::TemplatePath(&PopupAssets::energyTemplate, BattleEffects::kEnergyPath);
    engine::Transform* body = GetTransformBody(firstPet);
    // Without a canvas or a body marker no orbs appear; the power was already spent by the caller,
    // so the strike is unaffected.
    if (!canvas || !body) return;
    // The orbs leave the striker's panel and gather on its body; without a panel they rise from the pet.
    const BattleStatView* panel = firstPet.View();
    engine::Transform* icon = panel ? panel->iconPos() : nullptr;
    const engine::Vec3 from = icon ? icon->Position() : ScreenPoint(firstPet.transform().Position());
    const engine::Vec3 to = ScreenPoint(body->Position());
    for (int i = 0; i < count; ++i) {
        engine::GameObject* orb = engine().Instantiate(path, canvas);
        if (!orb) continue;
        orb->transform().SetPosition(from);
        // Drawn anew for each orb, so the orbs of a critical strike fly along different arcs
        // although they share start, end and duration.
        const int power = engine::Random::Global().Range(kEnergyJumpPowerMin, kEnergyJumpPowerMax);
        engine::DoJump(orb->transform(), to, static_cast<float>(power), 1, kEnergyJumpSeconds)
            .SetEase(engine::EaseType::Flash);
        // Removal is timed and not tied to the end of the jump, so kEnergyLifeSeconds has to cover
        // kEnergyJumpSeconds for the orb to arrive.
        engine().Destroy(orb, kEnergyLifeSeconds);
    }
}

}  // namespace Zorvale
