// The pet component: set-up for a model, battle numbers, shape, round flags, dice and the enemy's AI.
#include "game/battle/Pet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "framework/state_machine/StateMachine.h"
#include "game/battle/BattleController.h"
#include "game/battle/PetBattleModel.h"
#include "game/battle/PetShape.h"
#include "game/battle/PetShapes.h"
#include "game/battle/PetStates.h"
#include "game/data/ConfigManager.h"
#include "game/data/EvolutionConfig.h"
#include "game/data/StageConfigItem.h"
#include "game/data/ZVConfig.h"
#include "game/models/PetModel.h"
#include "game/shell/AudioManager.h"
#include "game/shell/AudioType.h"
#include "game/shell/PopupManager.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

using KLOFramework::KLOHelper;
using KLOFramework::Singleton;

namespace {

const ConfigManager* Configs() { return Singleton<ConfigManager>::instance(); }

// A missing table or row yields 0 and a log entry, so set-up goes on with a zero stat. petId
// serves the message alone; the value depends on the stat and the level.
int StatValue(StatType statType, int level, const std::string& petId) {
    const ConfigManager* configs = Configs();
    const ExpConfigItem* row = configs ? configs->GetStatConfig(statType, level) : nullptr;
    if (!row) {
        engine::Log::Error(KLOHelper::Format("Pet {0} has no {1} row for level {2}", petId, statType, level));
        return 0;
    }
    return row->value;
}

// The factor times the value in single precision, rounded up.
int Scaled(float factor, int value) { return static_cast<int>(std::ceil(factor * static_cast<float>(value))); }

}  // namespace

Pet::Pet() = default;
Pet::~Pet() = default;

bool Pet::IsCanRollDice() const { return _battleModel && _battleModel->IsCanRollDice(); }

// Can be called again on the same pet: battle model and shape are replaced, while the state
// machine is kept and sent back to spawn. _isEnemy, _model and _cfgStage must be set before the
// steps below, because InitBattleModel and Config read them. A null model returns before anything
// has changed.
void Pet::Init(std::shared_ptr<PetModel> petModel, bool isEnemy, const StageConfigItem* cfg) {
    if (!petModel) {
        engine::Log::Error("Pet.Init without a pet model on \"" + gameObject().Name() + "\"");
        return;
    }
    _isEnemy = isEnemy;
    _model = std::move(petModel);
    // The pet keeps its own copy of the row, so the caller's may go away after the call. A null
    // row clears the one from an earlier set-up.
    _cfgStage = cfg ? std::make_unique<const StageConfigItem>(*cfg) : nullptr;
    if (_isEnemy && !_cfgStage)
        engine::Log::Error("Enemy pet " + _model->PetId() + " was set up without a stage row");

    InitBattleModel(*_model);

    // An enemy wears the stage's model, the player's pet the form that belongs to its HP level. An
    // enemy without a stage row gets nullptr from Config and ends in the error branch, without a
    // new shape.
    if (_isEnemy && _cfgStage) {
        InitShape(_cfgStage->modelId);
    } else if (const EvolutionConfig::Stat* form = Config()) {
        InitShape(form->modelId);
    } else {
        engine::Log::Error(KLOHelper::Format("Pet {0} has no evolution form for HP level {1}", _model->PetId(),
                                             _model->LvHp()));
    }

    if (_smPet) {
        _smPet->ChangeState(&_states->spawn);
    } else {
        _smPet = std::make_unique<KLOFramework::StateMachine::StateMachine>();
        // The states hold references to the pet and the machine, so the machine has to exist
        // first; Init then needs the finished states for its starting one.
        _states = std::make_unique<States>(*this, *_smPet);
        _smPet->Init(&_states->spawn);
    }
}

void Pet::InitBattleModel(const PetModel& petModel) {
    int hp = StatValue(StatType::HP, petModel.LvHp(), petModel.PetId());
    int attack = StatValue(StatType::Attack, petModel.LvAttack(), petModel.PetId());
    int armor = StatValue(StatType::Armor, petModel.LvArmor(), petModel.PetId());
    // A stage row scales the table values. For example, a factor of 1.5 on 33 gives 49.5, which is
    // rounded up to 50.
    if (_cfgStage) {
        hp = Scaled(_cfgStage->rHp, hp);
        attack = Scaled(_cfgStage->rAttack, attack);
        armor = Scaled(_cfgStage->rArmor, armor);
    }
    _battleModel = std::make_shared<PetBattleModel>(hp, attack, armor);
    // It announces on the game this pet's views listen on.
    _battleModel->SetApp(GetApp());
    SubscribeRoundStart();
}

// One subscription at most: a pet that is set up again (training, after a level change) must not
// reset its round twice per round start.
void Pet::SubscribeRoundStart() {
    if (_roundStartToken) return;
    engine::Ref<Pet> self(this);
    _roundStartToken = BattleController::onRoundStart.AddListener([self] {
        if (Pet* pet = self.Get()) pet->OnRoundStart();
    });
}

// Can be called twice without harm. Resetting the token is what allows SubscribeRoundStart to
// register again at the next set-up.
void Pet::UnsubscribeRoundStart() {
    if (!_roundStartToken) return;
    BattleController::onRoundStart.RemoveListener(*_roundStartToken);
    _roundStartToken.reset();
}

// The enemy's form is looked up by the stage's model id, the player's by pet id and HP level. The
// result is nullptr before Init, without the tables, or for an enemy without a stage row, so
// callers have to check it.
const EvolutionConfig::Stat* Pet::Config() const {
    const ConfigManager* configs = Configs();
    if (!configs || !configs->evolutionConfig || !_model) return nullptr;
    if (_isEnemy) return _cfgStage ? configs->evolutionConfig->GetStat(_cfgStage->modelId) : nullptr;
    return configs->evolutionConfig->GetStat(_model->PetId(), _model->LvHp());
}

engine::Animator* Pet::animator() const {
    const Zorvale::PetShape* shape = _petShape.Get();
    return shape ? shape->animator.Get() : nullptr;
}

// The old shape is destroyed only after the new one exists, so a missing template or a failed
// instantiation leaves the pet with the shape it had. The new shape is then turned to the side
// remembered in _isRight.
void Pet::InitShape(const std::string& modelId) {
    const PopupManager* popups = Singleton<PopupManager>::instance();
    const engine::Template* tmpl = popups ? popups->GetPetShape(modelId) : nullptr;
    if (!tmpl) {
        engine::Log::Error("Pet shape " + modelId + " not found");
        return;
    }
    engine::Transform* parent = parentModel ? &parentModel->transform() : &transform();
    const engine::Template copy = *tmpl;  // a builder may register templates and move the entry
    engine::GameObject* go = engine().Instantiate(copy, parent);
    if (!go) return;
    auto* shape = go->GetComponent<Zorvale::PetShape>();
    if (!shape) shape = go->AddComponent<Zorvale::PetShape>();
    if (!shape->animator) shape->animator = engine::Ref<engine::Animator>(go->GetComponent<engine::Animator>());
    if (Zorvale::PetShape* old = _petShape.Get()) engine().Destroy(&old->gameObject());
    _petShape = engine::Ref<Zorvale::PetShape>(shape);
    shape->Flip(_isRight);
}

void Pet::OnViewInit() {
    ListenDataChanged(PetModel::dataChangedEvent, "LvHp",
                      KLOFramework::MVC::DataChangedListener::Callback(
                          [this](const KLOFramework::MVC::DataChangedEvent& e) {
                              if (!_model || e.sender() != static_cast<const KLOFramework::MVC::ModelBase*>(
                                                                 _model.get()))
                                  return;
                              // Must come before the event: a listener may set the pet up again,
                              // and with the old token still there Init would not subscribe anew,
                              // so a removal afterwards would leave the pet deaf to round starts.
                              UnsubscribeRoundStart();
                              onChangeLvHp.Invoke(*this);
                          }));
}

void Pet::OnDestroy() {
    ViewBase::OnDestroy();
    UnsubscribeRoundStart();
}

void Pet::Flip(bool isRight) {
    _isRight = isRight;
    if (Zorvale::PetShape* shape = _petShape.Get()) shape->Flip(isRight);
}

// Clears last round's readiness and power before allowing the roll, so whoever hears the roll flag
// change already sees a fresh round. The AI is not started a second time while it still runs.
void Pet::OnRoundStart() {
    if (!_battleModel) return;
    _battleModel->SetIsReady(false);
    _battleModel->SetPower(0);
    _battleModel->SetIsCanRollDice(true);
    if (_isEnemy && !_aiCo.IsRunning()) _aiCo = StartRoutine(RunAI());
}

// One pass rolls a die, waits until TurnStart gives the roll flag back, and then decides. With a
// powerDesire of 8 and risky at 30, power 7 rolls again, power 9 stops, and power 8 stops when the
// number from 1 to 100 is above 30, so in 70 of 100 cases.
engine::Routine Pet::RunAI() {
    co_await engine::WaitForSeconds(kAIStartSeconds);
    while (true) {
        co_await engine::EndOfFrame();
        RollDice();
        co_await engine::WaitUntil([this] { return IsCanRollDice(); });
        if (!_cfgStage) {
            // Without a charging rule the enemy fights with what it has.
            Ready();
            co_return;
        }
        const int power = _battleModel->Power();
        const int desire = _cfgStage->powerDesire;
        if (power > desire || (power == desire && engine::Random::Global().Range(1, 101) > _cfgStage->risky)) {
            Ready();  // stops this routine; nothing below runs again
            co_return;
        }
    }
}

// Does not test the flag itself; the caller has to. The flag drops before the event, so a second
// tap is refused while the die is under way. The range excludes its upper end, which gives 1 to 6.
// Power changes later, in AddPower.
void Pet::RollDice() {
    if (!_battleModel) return;
    _battleModel->SetIsCanRollDice(false);
    const int dice = engine::Random::Global().Range(1, 7);
    onPetRollDice.Invoke(*this, dice);
}

// Both flags are set before the event, so listeners see a pet that is ready and can't roll. For
// the enemy the AI is stopped first, which keeps it from rolling again.
void Pet::Ready() {
    if (_isEnemy) StopAI();
    if (_battleModel) {
        _battleModel->SetIsReady(true);
        _battleModel->SetIsCanRollDice(false);
    }
    onPetReady.Invoke(*this);
}

void Pet::TurnStart() {
    if (_battleModel) _battleModel->SetIsCanRollDice(true);
}

// Adds the die and reports where the total stands. With a maximum of 12 and a power of 10, a 1 is
// Charging, a 2 is Full and a 3 is Over. Over leaves the excess in the model; FallBackPower is the
// step that brings it down.
Pet::PowerOutcome Pet::AddPower(int dice) {
    if (!_battleModel) return PowerOutcome::Charging;
    _battleModel->SetPower(_battleModel->Power() + dice);
    const int power = _battleModel->Power();
    if (power > ZVConfig::CONST::MAX_POWER) return PowerOutcome::Over;
    if (power == ZVConfig::CONST::MAX_POWER) return PowerOutcome::Full;
    return PowerOutcome::Charging;
}

void Pet::FallBackPower() {
    if (_battleModel) _battleModel->SetPower(ZVConfig::CONST::MID_POWER);
}

void Pet::StopAI() {
    if (_aiCo.IsRunning()) StopRoutine(_aiCo);
    _aiCo = {};
}

void Pet::SetCanRollDice(bool value) {
    if (_battleModel) _battleModel->SetIsCanRollDice(value);
}

void Pet::SetReady(bool value) {
    if (_battleModel) _battleModel->SetIsReady(value);
}

// Accepted from the ilde state alone; in any other state the request is dropped, not queued. Eat
// follows the same rule, while Spawn and Ilde switch from any state.
void Pet::Attack() {
    if (_smPet && _smPet->CurrentState() == &_states->ilde) _smPet->ChangeState(&_states->attack);
}

void Pet::Eat() {
    if (_smPet && _smPet->CurrentState() == &_states->ilde) _smPet->ChangeState(&_states->eat);
}

// Returns true only if the pet reacted. The punch widens the pet while it flattens it, then
// returns to the starting scale; a second punch on top would start from a distorted scale, hence
// the tween test.
bool Pet::Poke() {
    if (!_smPet || _smPet->CurrentState() != &_states->ilde) return false;
    if (_model && _model->IsEvolution()) return false;
    engine::Transform& t = transform();
    // Growing in, moved by the evolution show, or still squashing from the last poke.
    if (engine().tweens().IsTweening(t)) return false;
    engine::DoPunchScale(t, engine::Vec3{kPokeSquash, -kPokeSquash, 0.f}, kPokeSeconds, kPokeVibrato, 0.f);
    PlaySound(IdleVoice());
    return true;
}

bool Pet::Covers(engine::Vec3 worldPoint) const {
    const EvolutionConfig::Stat* form = Config();
    if (!form || !_petShape) return false;
    const float canvas = static_cast<float>(PetShapeCanvasPixels(PetShapeForm(form->modelId))) /
                         engine::SpriteRenderer::kPixelsPerUnit;
    const float feet = kPetFeetFromBottomPx / engine::SpriteRenderer::kPixelsPerUnit;
    const engine::Vec3 scale = transform().LocalScale();
    const engine::Vec3 at = transform().Position();
    const float halfWidth = 0.5f * canvas * std::abs(scale.x);
    const float dx = worldPoint.x - at.x, dy = worldPoint.y - at.y;
    return std::abs(dx) <= halfWidth && dy >= -feet * scale.y && dy <= (canvas - feet) * scale.y;
}

// Builds a sound name from the pet id, the last character of the form's model id and a number from
// 1 to 3, such as "x_2_idle3". A name that AudioType lacks gives Undefined.
AudioType Pet::IdleVoice() const {
    const EvolutionConfig::Stat* form = Config();
    const std::string petId = _model ? _model->PetId() : std::string();
    const std::string formDigit = form && !form->modelId.empty() ? form->modelId.substr(form->modelId.size() - 1) : "";
    const int n = engine::Random::Global().Range(1, 4);
    return KLOHelper::EnumParse(KLOHelper::Format("{0}_{1}_idle{2}", petId, formDigit, n), AudioType::Undefined);
}

void Pet::Spawn() {
    if (_smPet) _smPet->ChangeState(&_states->spawn);
}

void Pet::Ilde() {
    if (_smPet) _smPet->ChangeState(&_states->ilde);
}

// The shake comes before the model check, so a hit shows even without battle numbers. HP stops at
// 0: 5 HP and 8 damage give 0, and the pet then announces its death. For the player's pet the HP
// change also sets off BattleView's flash.
void Pet::TakeDamage(int damage) {
    engine::DoShakePosition(transform(), kHitShakeSeconds, engine::Vec3{0.f, 1.f, 0.f}, kHitShakeVibrato, 0.f, false,
                            true);
    if (!_battleModel) return;
    _battleModel->SetHp(std::max(_battleModel->Hp() - damage, 0));
    if (_battleModel->Hp() <= 0) Die();
}

void Pet::Die() { onPetDie.Invoke(*this); }

void Pet::PlaySound(AudioType type) const {
    if (AudioManager* audio = Singleton<AudioManager>::instance()) audio->PlayEffect(type);
}

engine::Template Pet::BuildTemplate() {
    return {"Pet", [](engine::GameObject& root) {
                UiFields<Pet> fields;
                // The empty child that InitShape hangs the shape under, which keeps the shape
                // apart from the pet's own transform, where the shakes and punches run.
                root.engine().CreateGameObject(ZV_FIELD(fields, parentModel), &root.transform());
                fields.Fill(*root.AddComponent<Pet>());
            }};
}

}  // namespace Zorvale
