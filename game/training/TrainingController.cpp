// The merge board: spawning, touch handling, nearest searches, moves, swaps, merges and the automatic merge.
#include "game/training/TrainingController.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "framework/mvc/SaveBatch.h"
#include "game/data/ZVConfig.h"
#include "game/models/ModelManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/InputTouchView.h"
#include "game/training/Food.h"
#include "game/training/TrainingMap.h"

namespace Zorvale {

using KLOFramework::Singleton;
using engine::Vec3;

namespace {

// Leaves out the square root, so the result may only be compared with a squared limit: a
// difference of (3, 4, 0) gives 25, to be held against a reach of 5 x 5. The z axis counts too.
float SquaredDistance(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The order settles ties: the search replaces its best only by a strictly nearer spot, so at equal
// distance HP wins over Attack and Attack over Armor.
constexpr StatType kEatOrder[] = {StatType::HP, StatType::Attack, StatType::Armor};

}  // namespace

TrainingController::~TrainingController() { Singleton<TrainingController>::Unset(this); }

void TrainingController::Awake() { Singleton<TrainingController>::Set(this); }

// The touch view may outlive the board, so the listener has to go, or a later touch would call
// into a destroyed controller. It is found by the same object and method that Load registered.
void TrainingController::OnDestroy() {
    MVCBase::OnDestroy();
    if (InputTouchView* touch = Singleton<InputTouchView>::instance())
        touch->onTouch.RemoveListener(TouchEvent::Callback(this, &TrainingController::TrainingController_onTouch));
    Singleton<TrainingController>::Unset(this);
}

TrainingMap* TrainingController::map() const { return Singleton<TrainingMap>::instance(); }

// Returns a fresh list of the items still alive, in spawn order. Since it is a copy, callers may
// destroy items or change _foods while walking it.
std::vector<Food*> TrainingController::foods() const {
    std::vector<Food*> out;
    out.reserve(_foods.size());
    for (const auto& food : _foods)
        if (Food* f = food.Get()) out.push_back(f);
    return out;
}

// Rebuilds the scene objects from the stored food list and can be called again. The old board is
// taken down before the models are checked, so a call without a food list ends with an empty
// board.
void TrainingController::Load() {
    if (InputTouchView* touch = Singleton<InputTouchView>::instance()) {
        const TouchEvent::Callback listener(this, &TrainingController::TrainingController_onTouch);
        // Removing before adding keeps the listener single when Load runs again; otherwise one
        // touch would be handled twice.
        touch->onTouch.RemoveListener(listener);
        touch->onTouch.AddListener(listener);
    } else {
        engine::Log::Error("TrainingController.Load: the scene has no touch input; the board cannot be played");
    }
    // A reload starts afresh: nothing of an earlier board may keep running or stay on screen.
    StopAllRoutines();
    // Stopping the routines can cut the automatic merge off before it lowers this flag. Left true,
    // it would block all touches and every later automatic merge.
    _isAutoMerge = false;
    // Glides of the old board may still finish; without an entry here, Land ignores them.
    _landings.clear();
    SetPickupFood(nullptr);
    for (Food* old : foods()) engine().Destroy(&old->gameObject());
    _foods.clear();

    const ModelManager* models = Singleton<ModelManager>::instance();
    if (!models || !models->foodListModel) {
        engine::Log::Error("TrainingController.Load before the game has started: the board stays empty");
        return;
    }
    // Spawning never changes the list, but an item restored on an eating spot starts its meal at once.
    const auto list = models->foodListModel->FoodList();
    for (const auto& model : list) SpawnFood(model);
}

// The slot is looked for before anything is created, so a full board or a missing map returns
// nullptr with nothing changed. The new item starts at the factory's present level.
Food* TrainingController::SpawnRandomFood() {
    const int slot = GetEmptySlot();
    if (slot < 0) return nullptr;
    ModelManager* models = Singleton<ModelManager>::instance();
    if (!models || !models->foodListModel || !models->factoryModel) {
        engine::Log::Error("TrainingController.SpawnRandomFood before the game has started: nothing bought");
        return nullptr;
    }
    auto model = std::make_shared<FoodModel>(models->factoryModel->Level(), slot);
    models->foodListModel->AddFood(model);
    Food* food = SpawnFood(model);
    WriteFoodList();
    return food;
}

// Makes only the scene object for a model. Putting the model into the stored list and writing it
// is the caller's part, which lets Load use this for items that are already stored.
Food* TrainingController::SpawnFood(std::shared_ptr<FoodModel> model) {
    const TrainingMap* board = map();
    if (!board || !board->parentObject) {
        engine::Log::Error("TrainingController: the scene has no training map; no food is spawned");
        return nullptr;
    }
    engine::GameObject* go = engine().Instantiate(TrainingMap::FoodTemplatePath(), &board->parentObject->transform());
    if (!go) return nullptr;  // the engine has logged the unknown template
    Food* food = go->GetComponent<Food>();
    if (!food) food = go->AddComponent<Food>();
    food->Init(std::move(model));
    _foods.emplace_back(food);
    return food;
}

// Picks up an item whose model already names an eating spot and sends it along the same path as a
// dropped one. An item on a board slot is left alone.
void TrainingController::EatFood(Food& food, StatType statType) {
    if (!food.model() || ZVConfig::CONST::GetStatType(food.model()->SlotId()) == StatType::Undefined) return;
    food.Pickup();
    AssignEat(food, statType);
}

void TrainingController::DestroyFood(const FoodModel* foodModel) {
    for (const auto& ref : _foods) {
        Food* food = ref.Get();
        if (food && food->model().get() == foodModel) {
            // A meal may end for an item that is already on its way out, hence the test. The loop
            // must stop after this call, because DestroyFood erases from _foods while it is being
            // walked.
            if (!food->gameObject().IsPendingDestroy()) DestroyFood(*food);
            return;
        }
    }
}

void TrainingController::DestroyFood(Food& food) {
    RemoveFromBoard(food);
    WriteFoodList();
    engine().Destroy(&food.gameObject());
}

// Takes the item out of the board's list, the player's hand, the stored list and the pending
// landings, but neither writes nor destroys the object; DestroyFood and MergeFood do both
// afterwards. The item must still have its model, as the stored entry is found by it.
void TrainingController::RemoveFromBoard(Food& food) {
    std::erase_if(_foods, [&food](const engine::Ref<Food>& f) { return f.Get() == &food || !f; });
    if (_pickupFood == &food) SetPickupFood(nullptr);
    if (ModelManager* models = Singleton<ModelManager>::instance(); models && models->foodListModel)
        models->foodListModel->RemoveFood(food.model().get());
    // A swap partner that has landed waits for this item no longer.
    std::vector<int> groups;
    // The group numbers are noted before the landings are erased and settled only afterwards,
    // since settling changes _landings itself.
    for (const Landing& l : _landings)
        if (l.food.Get() == &food) groups.push_back(l.group);
    std::erase_if(_landings, [&food](const Landing& l) { return l.food.Get() == &food; });
    for (int group : groups) SettleIfLanded(group);
}

// Called each time an item becomes idle on a board slot, so calls may overlap; the routine ends at
// once if another is already running.
void TrainingController::AutoMerge() {
    const ModelManager* models = Singleton<ModelManager>::instance();
    if (!models || !models->userModel || !models->userModel->IsAutoMerge()) return;
    StartRoutine(RunAutoMerge());
}

// The held item is kept both here and in the in-game model. Changing it only through this method
// keeps the two in step.
void TrainingController::SetPickupFood(Food* food) {
    _pickupFood = engine::Ref<Food>(food);
    if (ModelManager* models = Singleton<ModelManager>::instance(); models && models->inGameModel)
        models->inGameModel->SetPickupFood(engine::Ref<Food>(food));
}

// ---- touches ----

void TrainingController::TrainingController_onTouch(const TouchEventArgs& e) {
    // The automatic merge has the board to itself while it runs. RunAutoMerge therefore puts a
    // held item back first, since its drop would be ignored here.
    if (_isAutoMerge) return;
    switch (e.type) {
        case TouchEventType::Begin: {
            Food* food = GetNearestFood(e.location);
            // The item remembers itself as held only if it agrees to be lifted; a refused Pickup
            // leaves the later drag and drop without effect.
            if (food && food->Pickup()) SetPickupFood(food);
            break;
        }
        case TouchEventType::Drag: {
            Food* food = pickupFood();
            if (!food) break;
            food->transform().SetPosition(e.location);
            ShowHint(e.location);
            break;
        }
        case TouchEventType::End: {
            Food* food = pickupFood();
            if (!food || !food->model()) break;
            ShowHint(false);
            const Vec3 at = food->transform().Position();
            // Eating spots are asked before board slots, so within reach of both the item is eaten
            // even if the slot is nearer. The distance is taken from the item, not from the touch.
            const StatType statType = GetNearestEatSlot(at);
            if (statType != StatType::Undefined) {
                AssignEat(*food, statType);
            } else {
                const int slot = GetNearestSlotId(at);
                const int own = food->model()->SlotId();
                // Out of reach, its own slot and a busy slot all send the item home. Past this
                // test, an occupant is idle and can take part: level 3 dropped on level 3 merges,
                // level 3 on level 2 swaps.
                if (slot < 0 || slot == own || IsSlotBusy(slot, food)) {
                    AssignSlot(MoveFoodType::Nothing, *food, own);
                } else if (const Food* other = FirstFoodInSlot(slot); !other) {
                    AssignSlot(MoveFoodType::Nothing, *food, slot);
                } else if (other->model()->Level() == food->model()->Level()) {
                    AssignSlot(MoveFoodType::Merge, *food, slot);
                } else {
                    AssignSlot(MoveFoodType::Swap, *food, slot);
                }
            }
            // The hand is emptied while the item is still gliding; the end of its glide puts it
            // down.
            SetPickupFood(nullptr);
            break;
        }
        case TouchEventType::Unknown: break;
    }
}

// ---- queries ----

bool TrainingController::IsCanSpawn() const {
    const TrainingMap* board = map();
    // Items being eaten still count until they are destroyed: with 12 slots, 11 items on the board
    // and one at a spot, nothing can spawn before the meal is over.
    return board && static_cast<int>(foods().size()) < board->SlotCount();
}

int TrainingController::GetEmptySlot() const {
    if (!IsCanSpawn()) return -1;
    // A moving item holds the slot it leaves (its model still names it) and the slot it heads to.
    std::vector<int> ids;
    for (const Food* food : foods())
        if (food->model()) ids.push_back(food->model()->SlotId());
    for (const Landing& l : _landings)
        if (l.food) ids.push_back(l.slotId);
    std::sort(ids.begin(), ids.end());
    // The walk below compares each id with its position, so doubles have to go. Ids 0, 1, 3 stop
    // it at 2, the first gap; with 0, 0, 2 left as they are it would pass the free slot 1 and
    // answer 3.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const int count = map()->SlotCount();
    int i = 0;
    // Ids of items being eaten (100 and up) sort last and never stop the walk early.
    while (i < count && i < static_cast<int>(ids.size()) && ids[static_cast<size_t>(i)] <= i) ++i;
    // Can be -1 even with fewer items than slots, because a moving item may hold two of them.
    return i < count ? i : -1;
}

// The exception lets an item ask about a slot without being stopped by its own move. Moves of
// items that are gone do not count.
bool TrainingController::IsHeadedTo(int slotId, const Food* except) const {
    for (const Landing& l : _landings)
        if (l.food && l.food.Get() != except && l.slotId == slotId) return true;
    return false;
}

// An empty slot and one with an idle holder are both free to drop on, the latter for a merge or a
// swap. A slot is busy if its holder is not idle or another item is heading there.
bool TrainingController::IsSlotBusy(int slotId, const Food* except) const {
    if (IsHeadedTo(slotId, except)) return true;
    const Food* holder = FirstFoodInSlot(slotId);
    return holder && holder != except && !holder->isMerge();
}

// Measures from where the items are drawn, not from their slots. The reach itself still counts as
// near, and at equal distance the earlier spawned item wins.
Food* TrainingController::GetNearestFood(Vec3 pos) const {
    Food* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Food* food : foods()) {
        const float d = Vec3::Distance(food->transform().Position(), pos);
        if (d <= ZVConfig::CONST::MIN_DISTANCE_PICKUP && d < bestDistance) {
            best = food;
            bestDistance = d;
        }
    }
    return best;
}

int TrainingController::GetNearestSlotId(Vec3 pos) const {
    const TrainingMap* board = map();
    if (!board) return -1;
    // Squared to match SquaredDistance: a limit of 0.5 would become 0.25.
    const float reach = ZVConfig::CONST::MIN_DISTANCE_PLACEDOWN * ZVConfig::CONST::MIN_DISTANCE_PLACEDOWN;
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int id = 0; id < board->SlotCount(); ++id) {
        const engine::Transform* slot = board->GetSlot(id);
        // A missing slot is passed over, so it cannot be chosen as a target.
        if (!slot) continue;
        const float d = SquaredDistance(slot->Position(), pos);
        if (d <= reach && d < bestDistance) {
            best = id;
            bestDistance = d;
        }
    }
    return best;
}

std::pair<bool, float> TrainingController::IsNearestEatSlot(StatType statType, Vec3 pos) const {
    const TrainingMap* board = map();
    const engine::Transform* spot = board ? board->GetEatSlot(statType) : nullptr;
    // An infinite distance together with false keeps a missing spot from being chosen.
    if (!spot) return {false, std::numeric_limits<float>::infinity()};
    const float d = SquaredDistance(spot->Position(), pos);
    return {d <= ZVConfig::CONST::MIN_DISTANCE_PLACEDOWN * ZVConfig::CONST::MIN_DISTANCE_PLACEDOWN, d};
}

StatType TrainingController::GetNearestEatSlot(Vec3 pos) const {
    StatType best = StatType::Undefined;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (StatType statType : kEatOrder) {
        const auto [within, d] = IsNearestEatSlot(statType, pos);
        if (within && d < bestDistance) {
            best = statType;
            bestDistance = d;
        }
    }
    return best;
}

std::vector<Food*> TrainingController::GetTurretCanMerge() const {
    // Levels in order of first appearance, each with its idle items in spawn order.
    std::vector<std::pair<int, std::vector<Food*>>> groups;
    for (Food* food : foods()) {
        if (!food->isMerge() || !food->model()) continue;
        const int level = food->model()->Level();
        auto it = std::find_if(groups.begin(), groups.end(), [level](const auto& g) { return g.first == level; });
        if (it == groups.end()) groups.push_back({level, {food}});
        else it->second.push_back(food);
    }
    // The first level with two idle items wins, and its two latest are taken, the newest as the
    // mover. Items a to e of levels 2, 1, 1, 2, 2 give level 2 with a, d, e, so e moves onto d.
    for (const auto& [level, items] : groups)
        if (items.size() >= 2) return {items[items.size() - 1], items[items.size() - 2]};
    return {};
}

// Goes by the slot the model names, not by position, so an item gliding away is still found in the
// slot it is leaving.
Food* TrainingController::FirstFoodInSlot(int slotId) const {
    for (Food* food : foods())
        if (food->model() && food->model()->SlotId() == slotId) return food;
    return nullptr;
}

// ---- hints ----

void TrainingController::ShowHint(Vec3 pos) {
    const StatType statType = GetNearestEatSlot(pos);
    // Away from the eating spots all hints are lit to show where food can go; within reach of one,
    // only its own stays lit.
    if (statType == StatType::Undefined) ShowHint(true);
    else ShowHint(statType);
}

void TrainingController::ShowHint(StatType statType) {
    const TrainingMap* board = map();
    if (!board) return;
    // If the stat has no hint object, own is null and all hints are switched off.
    const engine::GameObject* own = board->GetGoHint(statType);
    for (const auto& hint : board->goHints)
        if (engine::GameObject* go = hint.Get()) go->SetActive(go == own);
}

void TrainingController::ShowHint(bool isShow) {
    const TrainingMap* board = map();
    if (!board) return;
    for (const auto& hint : board->goHints)
        if (engine::GameObject* go = hint.Get()) go->SetActive(isShow);
}

// ---- moves ----

void TrainingController::AssignSlot(MoveFoodType moveType, Food& food, int slotId) {
    switch (moveType) {
        case MoveFoodType::Nothing: Assign(food, slotId); break;
        case MoveFoodType::Swap:
            if (Food* other = FirstFoodInSlot(slotId)) SwapFood(food, *other);
            break;
        case MoveFoodType::Merge:
            if (Food* other = FirstFoodInSlot(slotId)) MergeFood(food, *other);
            break;
        // Eating needs a stat rather than a slot id, so it goes through AssignEat and nothing is
        // done here.
        case MoveFoodType::Eat: break;
    }
}

// Starts the glide and notes where the item is heading, but leaves the model's slot alone; Settle
// changes that once the whole group has landed. Group 0 opens a new group, and the number is
// returned so that a second item can join it.
int TrainingController::Assign(Food& food, int slotId, int group) {
    const TrainingMap* board = map();
    const engine::Transform* slot = board ? board->GetSlot(slotId) : nullptr;
    if (!slot) {
        engine::Log::Error("TrainingController: board slot " + std::to_string(slotId) + " does not exist");
        return group;
    }
    if (group == 0) group = ++_lastGroup;
    // A newer move of the same item replaces its older one (the older one's landing is then ignored).
    std::vector<int> replaced;
    for (const Landing& l : _landings)
        if (l.food.Get() == &food) replaced.push_back(l.group);
    std::erase_if(_landings, [&food](const Landing& l) { return l.food.Get() == &food; });
    _landings.push_back({engine::Ref<Food>(&food), slotId, group, false});
    // Dropping the older move may leave its partner waiting for nobody, so that group is looked at
    // again. The new landing is already listed, so Settle sees the slot it claims.
    for (int old : replaced)
        if (old != group) SettleIfLanded(old);

    engine::Ref<Food> ref(&food);
    engine::Ref<TrainingController> self(this);
    // The glide may outlast the item or the controller, hence the references. The captured group
    // number lets Land tell this move from a newer one of the same item.
    engine::DoMove(food.transform(), slot->Position(), kAssignSeconds).OnComplete([ref, self, group] {
        const Food* f = ref.Get();
        TrainingController* board = self.Get();
        if (!f || !board) return;
        board->PlaySound(AudioType::Button);
        board->Land(*f, group);
    });
    return group;
}

void TrainingController::Land(const Food& food, int group) {
    auto it = std::find_if(_landings.begin(), _landings.end(),
                           [&food, group](const Landing& l) { return l.group == group && l.food.Get() == &food; });
    if (it == _landings.end()) return;  // replaced by a newer move, or the board was loaded again
    it->landed = true;
    SettleIfLanded(group);
}

// A group settles when each of its items has landed or is gone. In a swap the first to land
// returns here without effect and the second settles both. A group without entries has been dealt
// with already.
void TrainingController::SettleIfLanded(int group) {
    bool any = false;
    for (const Landing& l : _landings) {
        if (l.group != group) continue;
        any = true;
        if (l.food && !l.landed) return;  // an item that is gone waits for nothing
    }
    if (any) Settle(group);
}

// The group's entries leave _landings first, so IsHeadedTo then reports only the moves of other
// groups.
void TrainingController::Settle(int group) {
    std::vector<Landing> moves;
    for (auto it = _landings.begin(); it != _landings.end();) {
        if (it->group == group) {
            moves.push_back(*it);
            it = _landings.erase(it);
        } else {
            ++it;
        }
    }
    // Every live item of the group takes its new slot unless that slot is held by an item outside the
    // group, by another moving item, or by one of the group that has to stay: then it stays where its
    // model is (this only happens when the board changed under a move, and is logged).
    std::vector<bool> stays(moves.size(), false);
    auto isMover = [&](const FoodModel* model) {
        for (size_t i = 0; i < moves.size(); ++i)
            if (!stays[i] && moves[i].food && moves[i].food->model().get() == model) return true;
        return false;
    };
    const ModelManager* models = Singleton<ModelManager>::instance();
    const FoodListModel* list = models ? models->foodListModel : nullptr;
    // One item staying can block another, so the check repeats until nothing changes. With A going
    // from 3 to 5 and B from 5 to 3, an outsider heading for 5 makes A stay; A then holds 3, so B
    // stays as well. Each further pass marks at least one more item, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < moves.size(); ++i) {
            const Food* f = moves[i].food.Get();
            if (stays[i] || !f || !f->model() || f->model()->SlotId() == moves[i].slotId) continue;
            bool taken = IsHeadedTo(moves[i].slotId, f);
            if (list)
                for (const auto& other : list->FoodList())
                    if (other.get() != f->model().get() && other->SlotId() == moves[i].slotId && !isMover(other.get()))
                        taken = true;
            if (taken) {
                stays[i] = true;
                changed = true;
            }
        }
    }
    bool moved = false;
    for (size_t i = 0; i < moves.size(); ++i) {
        Food* f = moves[i].food.Get();
        // An item already in its target slot needs no change, as when it returns home or has just
        // merged.
        if (!f || !f->model() || f->model()->SlotId() == moves[i].slotId) continue;
        if (stays[i]) {
            std::string message = "TrainingController: board slot ";
            message += std::to_string(moves[i].slotId);
            message += " was taken during a move; the item stays in slot ";
            message += std::to_string(f->model()->SlotId());
            engine::Log::Error(message);
            // The glide has left the item at the slot it could not have, so it is put back where
            // its model says it is.
            if (const engine::Transform* own = map() ? map()->GetSlot(f->model()->SlotId()) : nullptr)
                f->transform().SetPosition(own->Position());
            continue;
        }
        f->model()->SetSlotId(moves[i].slotId);
        moved = true;
    }
    // Written before the items become idle: an idle entry may start the automatic merge, which must
    // find the board settled; a move that changed nothing (back to its own slot) writes nothing.
    if (moved) WriteFoodList();
    // Items that had to stay are put down too, or they would remain lifted. The loop walks the
    // local list, so a merge started by an item becoming idle may add new landings.
    for (const Landing& move : moves)
        if (Food* f = move.food.Get()) f->Placedown();
}

// No landing is noted, because nothing waits for this move. Until it arrives the model names the
// old slot, which therefore stays taken.
void TrainingController::AssignEat(Food& food, StatType statType) {
    const TrainingMap* board = map();
    const engine::Transform* spot = board ? board->GetEatSlot(statType) : nullptr;
    if (!spot) {
        engine::Log::Error(KLOFramework::KLOHelper::Format("TrainingController: no eating spot for {0}", statType));
        return;
    }
    engine::Ref<Food> ref(&food);
    engine::Ref<TrainingController> self(this);
    engine::DoMove(food.transform(), spot->Position(), kAssignSeconds).OnComplete([ref, self, statType] {
        Food* f = ref.Get();
        TrainingController* board = self.Get();
        if (!f || !board) return;
        board->PlaySound(AudioType::Button);
        // When the meal ends, STFoodEat reads the stat back from the model's slot id, so the id
        // set below must name the eating spot by then.
        f->PlaceEatArea();
        // Not written: the item leaves the stored list when it has been eaten.
        if (f->model()) f->model()->SetSlotId(ZVConfig::CONST::GetSlotId(statType));
    });
}

// Both moves share one group, so neither model changes its slot until both have landed: items in 3
// and 5 trade places in one step and one write. Lifting the second item keeps it from counting as
// idle meanwhile.
void TrainingController::SwapFood(Food& pickupFood, Food& idleFood) {
    if (!pickupFood.model() || !idleFood.model()) return;
    const int remembered = pickupFood.model()->SlotId();
    const int group = Assign(pickupFood, idleFood.model()->SlotId());
    idleFood.Pickup();
    Assign(idleFood, remembered, group);
}

// The moved item survives, one level higher, in the target's slot, and the target disappears. The
// data is complete before the glide begins, so what follows on screen can be cut short without
// losing the merge.
void TrainingController::MergeFood(Food& pickupFood, Food& idleFood) {
    if (!pickupFood.model() || !idleFood.model()) return;
    PlaySound(AudioType::FoodSpawn);
    const int slot = idleFood.model()->SlotId();
    // One commit for the whole merge (the target gone, the mover in its slot at its new level, and
    // whatever listeners of the level write); the target leaves the list before the mover takes its slot.
    KLOFramework::MVC::SaveBatch batch(Singleton<ModelManager>::instance());
    // The target's Food still holds its model after this, so its level can be read for the merge
    // below.
    RemoveFromBoard(idleFood);
    pickupFood.model()->SetSlotId(slot);
    Merge(*pickupFood.model(), *idleFood.model());

    const TrainingMap* board = map();
    engine::Transform* parent = board && board->parentObject ? &board->parentObject->transform() : nullptr;
    // The effect appears where the target is and removes itself after its time. A missing template
    // costs only the effect, not the merge.
    if (engine::GameObject* effect = engine().Instantiate(TrainingMap::MergeEffectTemplatePath(), parent)) {
        effect->transform().SetPosition(idleFood.transform().Position());
        engine().Destroy(effect, kMergeEffectSeconds);
    }

    WriteFoodList();
    // Committed by hand, so the save is closed before the target is destroyed and the glide
    // starts.
    batch.Commit();
    engine().Destroy(&idleFood.gameObject());
    // This only moves the picture: the model is already in the slot, so Settle writes nothing and
    // just puts the item down, which may start the next automatic merge.
    Assign(pickupFood, slot);
}

// Two items of level 3 leave one of level 4. With unequal levels the mover keeps its own.
void TrainingController::Merge(FoodModel& moving, const FoodModel& target) {
    if (moving.Level() == target.Level()) moving.SetLevel(moving.Level() + 1);
}

engine::Routine TrainingController::RunAutoMerge() {
    // Each item that becomes idle may start this routine, so the flag lets just one of them work
    // at a time.
    if (_isAutoMerge) co_return;
    _isAutoMerge = true;
    // Touches are ignored from here on, so the drop of an item held now would never come: it goes back
    // to its own slot instead of staying lifted for good.
    if (Food* held = pickupFood(); held && held->model()) {
        ShowHint(false);
        AssignSlot(MoveFoodType::Nothing, *held, held->model()->SlotId());
        SetPickupFood(nullptr);
    }
    // Each pass merges one pair and then looks at the board afresh, since the result may form a
    // new pair once it is idle. When no pair is left the flag falls and touches work again.
    while (true) {
        const std::vector<Food*> pair = GetTurretCanMerge();
        if (pair.size() < 2) {
            _isAutoMerge = false;
            co_return;
        }
        engine::Ref<Food> moving(pair[0]), target(pair[1]);
        moving->Pickup();
        target->Pickup();
        if (const TrainingMap* board = map()) {
            if (const engine::Transform* slot = board->GetSlot(target->model()->SlotId()))
                engine::DoMove(moving->transform(), slot->Position(), kAutoMoveSeconds);
        }
        // The wait is as long as the glide, so the merge happens as the mover arrives.
        co_await engine::WaitForSeconds(kAutoMoveSeconds);
        // Either item may have gone meanwhile (a reload); the next pass looks at the board again.
        if (moving && target) MergeFood(*moving, *target);
        co_await engine::WaitForSeconds(kAutoPauseSeconds);
    }
}

// ---- helpers ----

void TrainingController::WriteFoodList() const {
    // Writes the food list as a whole, so callers finish their changes to it first.
    if (ModelManager* models = Singleton<ModelManager>::instance()) models->WriteModel<FoodListModel>();
}

void TrainingController::PlaySound(AudioType type) const {
    if (AudioManager* audio = Singleton<AudioManager>::instance()) audio->PlayEffect(type);
}

}  // namespace Zorvale
