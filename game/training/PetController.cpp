// The training pet: spawning, experience level by level against the stat tables, and the evolution show.
#include "game/training/PetController.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "framework/StringHelper.h"
#include "game/battle/Pet.h"
#include "game/battle/TextView.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/CanvasUIMenuView.h"
#include "game/shell/InputTouchView.h"
#include "game/shell/PopupManager.h"
#include "game/training/TrainingController.h"
#include "game/training/TrainingMap.h"
#include "game/training/TrainingScene.h"

namespace Zorvale {

using KLOFramework::KLOHelper;
using KLOFramework::Singleton;

namespace {

void PlaySound(AudioType type) {
    // Without a registered AudioManager the sound is dropped silently, so the show below never
    // depends on audio being there.
    if (AudioManager* audio = Singleton<AudioManager>::instance()) audio->PlayEffect(type);
}

// An empty or dead handle gives the zero vector, so callers always get a position to use and need
// no check of their own.
engine::Vec3 PositionOf(const engine::Ref<engine::GameObject>& place) {
    const engine::GameObject* go = place.Get();
    return go ? go->transform().Position() : engine::Vec3{};
}

void FadeSprite(engine::SpriteRenderer* sprite, float alpha, float seconds) {
    if (!sprite) return;
    // A fade still running on this sprite is stopped first; otherwise two tweens would write its
    // colour at once. The new one starts from whatever alpha the old one had reached.
    engine::DoKill(*sprite);
    engine::DoFade(
        *sprite, [sprite] { return sprite->GetColor(); }, [sprite](engine::Color c) { sprite->SetColor(c); }, alpha,
        seconds);
}

}  // namespace

void PetController::Awake() { Singleton<PetController>::Set(this); }

// The engine stops the routine with this object; what the show had set up outside the routine goes here.
void PetController::OnDisable() {
    // evolvingModel_ doubles as the mark that a show has set something up: RunAnimationEvolution
    // fills it before touching the scene and EndEvolution empties it. Null means there is nothing
    // to undo.
    if (!evolvingModel_) return;
    // Stopped before the clean-up, so the routine cannot resume over a stage that EndEvolution has
    // already cleared. Emptying the handle also lets ChangeModelPet start a new show later.
    StopRoutine(_evolutionCo);
    _evolutionCo = {};
    EndEvolution();
}

void PetController::OnDestroy() {
    if (InputTouchView* touch = Singleton<InputTouchView>::instance())
        touch->onTouch.RemoveListener(TouchEvent::Callback(this, &PetController::PetController_onTouch));
    // The token belongs to the pet held in `pet`. If that pet is already gone there is nothing to
    // detach from, and the token is simply dropped.
    if (Pet* p = pet.Get(); p && lvHpToken_) p->onChangeLvHp.RemoveListener(*lvHpToken_);
    lvHpToken_.reset();
    MVCBase::OnDestroy();
    Singleton<PetController>::Unset(this);
}

TrainingMap* PetController::map() const {
    const TrainingController* board = Singleton<TrainingController>::instance();
    return board ? board->map() : nullptr;
}

void PetController::Load() {
    const ModelManager* models = Singleton<ModelManager>::instance();
    if (!models || !models->petListModel) {
        engine::Log::Error("PetController.Load before the game has started: no pet spawned");
        return;
    }
    if (InputTouchView* touch = Singleton<InputTouchView>::instance()) {
        const TouchEvent::Callback listener(this, &PetController::PetController_onTouch);
        // Removing before adding keeps a single registration when Load runs again; a second one
        // would handle each touch twice.
        touch->onTouch.RemoveListener(listener);
        touch->onTouch.AddListener(listener);
    }
    tapStart_.reset();
    const PetListModel& list = *models->petListModel;
    const PetModel* current = list.GetPet(list.CurrentSlotId());
    // GetPet yields a plain pointer, while SpawnPet needs shared ownership of the model, so the
    // list is searched for the shared_ptr that holds that same object.
    for (const std::shared_ptr<PetModel>& model : list.PetList()) {
        if (model.get() == current) {
            pet = engine::Ref<Pet>(SpawnPet(model));
            return;
        }
    }
    engine::Log::Error("PetController.Load: no pet in slot " + std::to_string(list.CurrentSlotId()));
}

// Builds the pet object for a model and moves the HP level listener over to it. It returns null
// when there is no training map or the template cannot be instantiated; storing the result in
// `pet` is left to the caller, Load.
Pet* PetController::SpawnPet(std::shared_ptr<PetModel> petModel) {
    TrainingMap* trainingMap = map();
    if (!trainingMap) {
        engine::Log::Error("PetController.SpawnPet outside the training scene: no pet spawned");
        return nullptr;
    }
    engine::GameObject* go = engine().Instantiate(PopupManager::TemplatePath(&PopupAssets::petTemplate, Pet::kPath));
    if (!go) return nullptr;
    Pet* spawned = go->GetComponent<Pet>();
    if (!spawned) spawned = go->AddComponent<Pet>();
    // Init comes before the listener is added, so nothing it may announce while setting up can
    // reach ChangeModelPet and start an evolution.
    spawned->Init(std::move(petModel), false, nullptr);

    engine::Ref<PetController> self(this);
    // `pet` still names the previous pet here, because Load assigns the new one only after this
    // method returns. The old token must be removed from that pet before the next line overwrites
    // it.
    if (Pet* old = pet.Get(); old && lvHpToken_) old->onChangeLvHp.RemoveListener(*lvHpToken_);
    lvHpToken_ = spawned->onChangeLvHp.AddListener([self](Pet& changed) {
        if (PetController* controller = self.Get()) controller->ChangeModelPet(changed);
    });

    if (engine::GameObject* parent = trainingMap->parentObject.Get()) go->transform().SetParent(&parent->transform(), false);
    // Placed after parenting, so petPos has the last word on where the pet stands, whatever
    // transform the parent has.
    go->transform().SetPosition(PositionOf(trainingMap->petPos));
    return spawned;
}

void PetController::PetEat() {
    Pet* p = pet.Get();
    if (!p) {
        engine::Log::Error("PetController.PetEat without a pet");
        return;
    }
    p->Eat();
    onPetEat.Invoke(*p);
}

// Recognises a tap on the pet. Begin stores the start point, Drag drops it once the finger strays
// beyond kTapSlop, and End pokes only if it survived. An empty tapStart_ means the current touch
// is no longer a candidate.
void PetController::PetController_onTouch(const TouchEventArgs& e) {
    Pet* p = pet.Get();
    switch (e.type) {
        case TouchEventType::Begin: {
            tapStart_.reset();
            const TrainingController* board = Singleton<TrainingController>::instance();
            // A touch with food near it is left to the board, so picking up an item that lies over
            // the pet does not count as a tap on the pet.
            if (p && p->Covers(e.location) && !(board && board->GetNearestFood(e.location))) tapStart_ = e.location;
            break;
        }
        case TouchEventType::Drag:
            // Dropping the start point is final for this touch: a finger that wanders off and
            // comes back does not become a tap again.
            if (tapStart_ && engine::Vec3::Distance(*tapStart_, e.location) > kTapSlop) tapStart_.reset();
            break;
        case TouchEventType::End: {
            // Distance is measured once more, since the release point may lie further away than
            // the last Drag reported.
            const bool tapped = tapStart_ && engine::Vec3::Distance(*tapStart_, e.location) <= kTapSlop;
            tapStart_.reset();
            // Poke plays only on an idle, still pet that is not evolving: none while it eats or shows off.
            if (tapped && p && p->Covers(e.location)) p->Poke();
            break;
        }
        case TouchEventType::Unknown: break;
    }
}

void PetController::AddExp(StatType statType, int foodLevel) {
    const ConfigManager* configs = Singleton<ConfigManager>::instance();
    const FoodConfigItem* row = configs && configs->foodConfig ? configs->foodConfig->GetConfig(foodLevel) : nullptr;
    if (!row) {
        engine::Log::Error("PetController.AddExp: food level " + std::to_string(foodLevel) + " has no row; no experience");
        return;
    }
    AddExp(statType, row->exp);

    // The stat is raised before the text shows.
    const TrainingMap* trainingMap = map();
    engine::Transform* canvas = CanvasUIMenuView::CanvasTranform();
    // By now the experience is already handed over; a missing map or canvas costs only the
    // floating text.
    if (!trainingMap || !canvas) return;
    engine::GameObject* go = engine().Instantiate(PopupManager::TemplatePath(&PopupAssets::textViewTemplate, TextView::kPath), canvas);
    TextView* text = go ? go->GetComponent<TextView>() : nullptr;
    if (!text) return;
    // Appended rather than "+" + string: GCC 12 warns (-Wrestrict) on the inlined insert of that form.
    std::string label = "+";
    label += KLOFramework::StringHelper::ToDamage(row->exp);
    text->Set(PositionOf(trainingMap->eatPos), label, kExpTextColor);
}

// The checks all come before the first change, so a refused call leaves level and experience as
// they were and writes nothing.
void PetController::AddExp(StatType statType, double amount) {
    ModelManager* models = Singleton<ModelManager>::instance();
    const ConfigManager* configs = Singleton<ConfigManager>::instance();
    if (!models || !configs || !models->petListModel) {
        engine::Log::Error("PetController.AddExp before the game has started: ignored");
        return;
    }
    if (!configs->GetStatTable(statType)) {
        engine::Log::Error(KLOHelper::Format("PetController.AddExp: stat {0} has no table; ignored", statType));
        return;
    }
    // NaN or infinity would carry through the sum below into the pet's stored experience, and no
    // later gain could bring it back to a finite value.
    if (!std::isfinite(amount)) {
        engine::Log::Error("PetController.AddExp: experience " + std::to_string(amount) + " is not a number; ignored");
        return;
    }
    PetModel* current = models->petListModel->CurrentPet();
    if (!current) {
        engine::Log::Error("PetController.AddExp: there is no current pet; ignored");
        return;
    }
    // Each step goes through SetLevel, so a pet passing a form's HP level announces exactly that level.
    const StatProgress progress =
        configs->ApplyStatExp(statType, current->GetLevel(statType), current->GetExp(statType) + amount,
                              [current, statType](int newLevel) { current->SetLevel(statType, newLevel); });
    // ApplyStatExp received the stored experience plus the gain: 30 stored and 50 gained go in as
    // 80. Its result therefore replaces the old values; adding progress.exp to the stored amount
    // would count the 30 twice.
    current->SetLevel(statType, progress.level);
    current->SetExp(statType, progress.exp);
    // Written once, after both values are set, so the level and its experience go out as a
    // matching pair.
    models->WriteModel<PetListModel>();
}

void PetController::ChangeModelPet(Pet& changed) {
    // A level gained during the show starts no second one and does not redraw the pet midway. The
    // show's own Init, in step 4, reads the model afresh.
    if (_evolutionCo.IsRunning()) return;
    const ConfigManager* configs = Singleton<ConfigManager>::instance();
    const PetModel* model = changed.Model();
    if (!configs || !configs->evolutionConfig || !model) return;
    bool isNewForm = false;
    if (const EvolutionConfigItem* row = configs->evolutionConfig->GetConfig(model->PetId())) {
        // The match is exact. With forms at levels 10 and 20, reaching 10 starts the show while 11
        // only refreshes the pet. A jump from 9 to 11 that never announced 10 would miss the form,
        // which is why AddExp sets levels step by step.
        for (const EvolutionConfigItem::EvolutionStat& form : row->evolutionStats)
            if (form.lv == model->LvHp()) isNewForm = true;
    } else {
        engine::Log::Error("PetController: pet " + model->PetId() + " has no evolution row");
    }
    if (isNewForm) {
        _evolutionCo = StartRoutine(RunAnimationEvolution(engine::Ref<Pet>(&changed)));
    } else {
        changed.Init(changed.ModelPtr(), false, nullptr);
    }
}

void PetController::SetEnableSortingGroup(engine::GameObject& object, bool isEnable) {
    for (engine::SortingGroup* group : object.GetComponentsInChildren<engine::SortingGroup>())
        group->SetEnabled(isEnable);
}

// The routine owns what it needs by handle: every wait may outlive the pet, the map or the effect.
engine::Routine PetController::RunAnimationEvolution(engine::Ref<Pet> evolving) {
    Pet* p = evolving.Get();
    TrainingMap* trainingMap = map();
    if (!p || !trainingMap) co_return;
    // Shared ownership keeps the model alive even if the pet object dies during a wait, so
    // EndEvolution can still clear its evolution flag.
    evolvingModel_ = p->ModelPtr();

    // 1. The stage: the area lights up and the pet leaves the board's sorting for a group of its own.
    evolvingModel_->SetIsEvolution(true);
    if (engine::GameObject* area = trainingMap->evolutionArea.Get()) area->SetActive(true);
    FadeSprite(trainingMap->sprEvolutionArea.Get(), 1.f, kAreaFadeInSeconds);
    // Runs before the root group is looked up or added, so a newly added one is not switched off
    // here; step 2 enables it once its layer and order are set.
    SetEnableSortingGroup(p->gameObject(), false);
    engine::SortingGroup* rootGroup = p->gameObject().GetComponent<engine::SortingGroup>();
    if (!rootGroup) rootGroup = p->gameObject().AddComponent<engine::SortingGroup>();
    engine::Ref<engine::SortingGroup> rootRef(rootGroup);
    co_await engine::NextFrame();

    // 2. Above the board, up to the middle of the glow.
    if (!(p = evolving.Get()) || !(trainingMap = map())) co_return;
    if (engine::SortingGroup* group = rootRef.Get()) {
        group->SetSortingLayer(kEvolutionSortingLayer);
        group->SetSortingOrder(kEvolutionSortingOrder);
        group->SetEnabled(true);
    }
    // The move and the wait share one duration, so the effect bursts when the pet arrives.
    engine::DoMove(p->transform(), PositionOf(trainingMap->petEvolutionPos), kMoveSeconds);
    co_await engine::WaitForSeconds(kMoveSeconds);

    // 3. The effect bursts and the old form shrinks away.
    if (!(p = evolving.Get()) || !(trainingMap = map())) co_return;
    {
        engine::Transform* parent = trainingMap->parentObject ? &trainingMap->parentObject->transform() : nullptr;
        engine::GameObject* effect = engine().Instantiate(
            PopupManager::TemplatePath(&PopupAssets::evolutionEffectTemplate, TrainingScene::kEvolutionEffectPath), parent);
        if (effect) effect->transform().SetPosition(PositionOf(trainingMap->effectEvolutionPos));
        // Kept in a member rather than a local, so that OnDisable, through EndEvolution, can
        // destroy the effect if the show is cut short.
        evolutionEffect_ = engine::Ref<engine::GameObject>(effect);
    }
    engine::DoScale(p->transform(), 0.f, kShrinkSeconds);
    PlaySound(AudioType::AfterEvolution);
    co_await engine::WaitForSeconds(kShrinkSeconds);

    // 4. The new form grows in, taking the HP level of this moment.
    if (!(p = evolving.Get())) co_return;
    // The pet has been scaled down to nothing by now, which hides the swap from the old form to
    // the new one.
    p->Init(p->ModelPtr(), false, nullptr);
    // Ends what may be left of the shrink or the move, so that no older tween on this transform
    // competes with the growth.
    engine::DoKill(p->transform());
    engine::DoScale(p->transform(), 1.f, kGrowSeconds);
    PlaySound(AudioType::Explose);
    PlaySound(AudioType::Win);
    co_await engine::WaitForSeconds(kBeforeShowOffSeconds);

    // 5. The new form shows off.
    if (!(p = evolving.Get())) co_return;
    p->Attack();
    co_await engine::WaitForSeconds(kShowOffSeconds);

    // 6. Back to its place; the glow goes.
    if (!(p = evolving.Get()) || !(trainingMap = map())) co_return;
    engine::DoMove(p->transform(), PositionOf(trainingMap->petPos), kMoveSeconds);
    if (engine::GameObject* effect = evolutionEffect_.Get()) engine().Destroy(effect);
    // Emptied at once, so EndEvolution does not destroy the same effect a second time.
    evolutionEffect_.Reset();
    FadeSprite(trainingMap->sprEvolutionArea.Get(), 0.f, kAreaFadeOutSeconds);
    co_await engine::WaitForSeconds(kMoveSeconds);

    // 7. The board's sorting again.
    if ((p = evolving.Get())) SetEnableSortingGroup(p->gameObject(), true);
    // Must follow the call above, which switches sorting groups on across the pet; in the other
    // order the root group could end up enabled.
    if (engine::SortingGroup* group = rootRef.Get()) group->SetEnabled(false);
    EndEvolution();
    _evolutionCo = {};
}

// The common end of a finished and an interrupted show. Each part is checked on its own, so it
// works with the map or the effect already gone, and calling it twice does no harm.
void PetController::EndEvolution() {
    if (TrainingMap* trainingMap = map()) {
        if (engine::SpriteRenderer* sprite = trainingMap->sprEvolutionArea.Get()) {
            engine::DoKill(*sprite);
            engine::Color c = sprite->GetColor();
            // Alpha is forced to zero because an interrupted fade can stop anywhere; the next show
            // then fades the area in from fully transparent.
            c.a = 0.f;
            sprite->SetColor(c);
        }
        if (engine::GameObject* area = trainingMap->evolutionArea.Get()) area->SetActive(false);
    }
    if (engine::GameObject* effect = evolutionEffect_.Get()) engine().Destroy(effect);
    evolutionEffect_.Reset();
    // Outside the map check on purpose: the model outlives the scene objects and must not stay
    // marked as evolving.
    if (evolvingModel_) evolvingModel_->SetIsEvolution(false);
    evolvingModel_.reset();
}

}  // namespace Zorvale
