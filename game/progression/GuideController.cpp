// The guide's steps: what ends each one, and where the hand points in each scene.
#include "game/progression/GuideController.h"

#include <vector>

#include "engine/automation/ObjectLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleMap.h"
#include "game/battle/BattleStatView.h"
#include "game/battle/Pet.h"
#include "game/battle/PetBattleModel.h"
#include "game/models/ModelManager.h"
#include "game/progression/GuideView.h"
#include "game/progression/popups/PopupMapView.h"
#include "game/progression/popups/StageMapView.h"
#include "game/shell/PopupManager.h"
#include "game/training/Food.h"
#include "game/training/PetController.h"
#include "game/training/TrainingController.h"
#include "game/training/TrainingMap.h"

namespace Zorvale {

using KLOFramework::Singleton;
using KLOFramework::MVC::DataChangedEvent;
using KLOFramework::MVC::DataChangedListener;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr const char* kBuyButton = "btnCreateFood";
constexpr const char* kBattleButton = "btnBattle";
constexpr const char* kRollButton = "btnRollDice";
constexpr const char* kReadyButton = "btnReady";
// Where on a bottom-edge button the hand aims: this share of its height up from its lower edge.
constexpr float kHighOnTheFace = 0.75f;

ModelManager* Models(const ZVGame* game) { return game ? game->models() : nullptr; }

// The depth that comes with the projected point is dropped, since the view places the hand in
// screen pixels.
std::optional<Vec2> WorldToScreen(const engine::Transform& t) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    const engine::Vec3 s = camera->WorldToScreenPoint(t.Position());
    return Vec2{s.x, s.y};
}

// A button that is shown and takes a press now, found the way a tap by name finds it (the topmost active
// object of that name). A button at the bottom edge is aimed at high on its face, so the hand rises from
// the edge below it instead of hanging over what lies above (the board, the player's panel).
std::optional<Vec2> Pressable(engine::Engine& e, const std::string& name) {
    std::optional<Vec2> at = engine::ObjectLocator::PressablePointOf(e, name);
    const engine::GameObject* go = at ? e.Find(name) : nullptr;
    const auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || at->y >= GuideView::kUprightFrom) return at;
    const Rect face = rect->GetWorldRect();
    at->y = std::max(at->y, face.y + face.height * kHighOnTheFace);
    return at;
}

std::optional<GuideController::Pointing> Tap(std::optional<Vec2> at, const char* hint) {
    if (!at) return std::nullopt;
    return GuideController::Pointing{*at, std::nullopt, hint, {}};
}

// How much of the screen a pet and a food item take around their points, to keep the bubble off them.
constexpr Vec2 kPetHalfSize{120.f, 120.f};
constexpr Vec2 kFoodHalfSize{60.f, 60.f};
// The training pet stands on its point and is drawn up to this size above it (its third forms included).
constexpr Vec2 kTrainingPetSize{300.f, 290.f};

Rect Around(Vec2 at, Vec2 half) { return Rect{at.x - half.x, at.y - half.y, 2.f * half.x, 2.f * half.y}; }

Rect ScreenRect(const engine::Component& ui) {
    const auto* rect = ui.gameObject().GetComponent<engine::RectTransform>();
    return rect ? rect->GetWorldRect() : Rect{};
}

// The screen rect of the topmost shown UI object of that name.
std::optional<Rect> UiRectOf(engine::Engine& e, const std::string& name) {
    const engine::GameObject* go = e.Find(name);
    const auto* rect = go && go->ActiveInHierarchy() ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    return rect->GetWorldRect();
}

// Roll and Ready count here although their buttons are in the battle scene: a player can be back
// at the training board with one of them stored, and Resolve then leads through the map again.
bool IsBattleStep(GuideStep step) {
    return step == GuideStep::OpenMap || step == GuideStep::PickStage || step == GuideStep::Roll ||
           step == GuideStep::Ready;
}

}  // namespace

GuideController::~GuideController() {
    Singleton<GuideController>::Unset(this);
    Unsubscribe();
}

void GuideController::Awake() { Singleton<GuideController>::Set(this); }

void GuideController::Start() {
    Subscribe();
    // The bus listeners go with this component (MVCBase), so they may capture it.
    ListenDataChanged(PetListModel::dataChangedEvent, "AddPet",
                      DataChangedListener::Callback([this](const DataChangedEvent&) { OnPetAdded(); }));
    ListenDataChanged(FoodListModel::dataChangedEvent, "AddFood", DataChangedListener::Callback([this](const DataChangedEvent&) {
                          Advance({GuideStep::BuyFood}, GuideStep::Merge);
                      }));
    // A level only ever rises by a merge.
    ListenDataChanged(FoodModel::dataChangedEvent, "Level", DataChangedListener::Callback([this](const DataChangedEvent&) {
                          Advance({GuideStep::Merge}, GuideStep::Feed);
                      }));
}

void GuideController::OnDestroy() {
    MVCBase::OnDestroy();
    Singleton<GuideController>::Unset(this);
    Unsubscribe();
    // The view belongs to its scene; one left in a scene that stays (a test, a teardown) goes too.
    DestroyView();
}

void GuideController::DestroyView() {
    GuideView* v = view_.Get();
    // Once the guide is done, Update comes here every frame, so a view already waiting to be
    // destroyed is skipped.
    if (v && !v->gameObject().IsPendingDestroy()) engine().Destroy(&v->gameObject());
}

void GuideController::Subscribe() {
    engine::Ref<GuideController> self(this);
    mapLoadedToken_ = BattleController::onMapLoaded.AddListener([self] {
        if (GuideController* guide = self.Get()) guide->Advance({GuideStep::OpenMap, GuideStep::PickStage}, GuideStep::Roll);
    });
    petEatToken_ = PetController::onPetEat.AddListener([self](Pet& pet) {
        GuideController* guide = self.Get();
        if (guide && !pet.IsEnemy()) guide->Advance({GuideStep::Feed}, GuideStep::OpenMap);
    });
    // The first fight ends with its stage, won or lost: the guide has shown every rule by then.
    stageOverToken_ = BattleController::onStageOver.AddListener([self](bool, const StageConfigItem&) {
        if (GuideController* guide = self.Get()) guide->Advance({GuideStep::Roll, GuideStep::Ready}, GuideStep::Done);
    });
}

void GuideController::Unsubscribe() {
    if (mapLoadedToken_) BattleController::onMapLoaded.RemoveListener(*mapLoadedToken_);
    if (petEatToken_) PetController::onPetEat.RemoveListener(*petEatToken_);
    if (stageOverToken_) BattleController::onStageOver.RemoveListener(*stageOverToken_);
    mapLoadedToken_.reset();
    petEatToken_.reset();
    stageOverToken_.reset();
}

GuideStep GuideController::Step() const {
    const ModelManager* models = Models(app());
    return models && models->userModel ? models->userModel->Guide() : GuideStep::NotStarted;
}

void GuideController::Advance(std::initializer_list<GuideStep> from, GuideStep to) {
    ModelManager* models = Models(app());
    if (!models || !models->userModel) return;
    const GuideStep now = models->userModel->Guide();
    bool matches = false;
    for (GuideStep step : from) matches = matches || step == now;
    // With {OpenMap, PickStage} as the sources and Feed stored, nothing matches, so the record is
    // neither changed nor written.
    if (!matches) return;
    models->userModel->SetGuide(to);
    models->WriteModel<UserModel>();
}

// The list already holds the pet being announced, so the first pet shows as a size of 1, not 0.
void GuideController::OnPetAdded() {
    const ModelManager* models = Models(app());
    if (!models || !models->petListModel || !models->foodListModel) return;
    // Only the very first pet of an untouched board: a player who already plays is never led.
    if (models->petListModel->PetList().size() != 1 || !models->foodListModel->FoodList().empty()) return;
    Advance({GuideStep::NotStarted}, GuideStep::BuyFood);
}

std::optional<FightSnapshot> GuideController::Fight() const {
    const BattleController* battle = Singleton<BattleController>::instance();
    const ModelManager* models = Models(app());
    if (!battle || !BattleController::map() || !models || !models->inGameModel) return std::nullopt;
    const Pet* user = battle->GetUserPet();
    const Pet* enemy = battle->GetEnemyPet();
    const PetBattleModel* me = user ? user->BattleModel() : nullptr;
    const PetBattleModel* foe = enemy ? enemy->BattleModel() : nullptr;
    if (!me || !foe) return std::nullopt;
    FightSnapshot now;
    now.power = me->Power();
    now.enemyPower = foe->Power();
    // The buttons, not the model: a press must reach them for the hand to point there.
    now.canRoll = me->IsCanRollDice();
    now.ready = me->IsReady();
    now.enemyReady = foe->IsReady();
    now.freeRoll = models->inGameModel->IsRollDiceFree();
    now.inCombat = battle->IsInCombat();
    return now;
}

std::optional<GuideController::Pointing> GuideController::Resolve() const {
    const GuideStep step = Step();
    if (step == GuideStep::NotStarted || step == GuideStep::Done) return std::nullopt;
    const PopupManager* popups = Singleton<PopupManager>::instance();
    if (!Models(app()) || !popups) return std::nullopt;
    if (BattleController::map()) {
        // The battle scene: only the first fight is guided, and never under a popup.
        if (popups->IsAnyPopup() || (step != GuideStep::Roll && step != GuideStep::Ready)) return std::nullopt;
        return ResolveBattle();
    }
    return ResolveTraining(step);
}

std::optional<GuideController::Pointing> GuideController::ResolveBattle() const {
    const FightTip tip = lesson_.Current();
    if (tip == FightTip::None) return std::nullopt;
    const BattleController* battle = Singleton<BattleController>::instance();
    const Pet* user = battle ? battle->GetUserPet() : nullptr;
    const Pet* enemy = battle ? battle->GetEnemyPet() : nullptr;
    const BattleStatView* userPanel = user ? user->View() : nullptr;
    const BattleStatView* enemyPanel = enemy ? enemy->View() : nullptr;
    if (!userPanel || !enemyPanel) return std::nullopt;
    engine::Engine& e = engine();

    // What every tip talks about: both panels (power, HP, damage), both pets and the two buttons.
    GuideView::Placement placement;
    const Rect mine = ScreenRect(*userPanel), theirs = ScreenRect(*enemyPanel);
    placement.keepClear = {mine, theirs};
    if (const BattleMap* map = BattleController::map()) {
        for (const engine::Ref<engine::GameObject>& body : {map->userBodyPos, map->enemyBodyPos})
            if (body)
                if (auto at = WorldToScreen(body->transform())) placement.keepClear.push_back(Around(*at, kPetHalfSize));
    }
    for (const char* name : {kRollButton, kReadyButton})
        if (auto r = UiRectOf(e, name)) placement.keepClear.push_back(*r);

    const std::string hint = FightLesson::TextOf(tip);
    if (FightLesson::IsHandTip(tip)) {
        const auto at = Pressable(e, FightLesson::IsReadyTip(tip) ? kReadyButton : kRollButton);
        if (!at) return std::nullopt;
        return Pointing{*at, std::nullopt, hint, std::move(placement)};
    }
    placement.hand = false;
    Vec2 about;
    switch (lesson_.Side()) {
        case FightSide::User: about = Vec2{mine.Center().x, mine.yMax()}; break;
        case FightSide::Enemy: about = Vec2{theirs.Center().x, theirs.y}; break;
        case FightSide::Both: about = Vec2::Lerp(mine.Center(), theirs.Center(), 0.5f); break;
    }
    return Pointing{about, std::nullopt, hint, std::move(placement)};
}

std::optional<GuideController::Pointing> GuideController::ResolveTraining(GuideStep step) const {
    const ModelManager* models = Models(app());
    const PopupManager* popups = Singleton<PopupManager>::instance();
    const TrainingController* board = Singleton<TrainingController>::instance();
    if (!board) return std::nullopt;
    const PetModel* pet = models->petListModel ? models->petListModel->CurrentPet() : nullptr;
    if (!pet || pet->IsEvolution() || board->pickupFood() || board->isAutoMerge()) return std::nullopt;
    engine::Engine& e = engine();

    if (IsBattleStep(step)) {
        if (popups->IsShowing(PopupType::Map)) {
            const StageModel* focus = models->stageListModel ? models->stageListModel->FocusStage() : nullptr;
            const std::string node = StageMapView::NodeName(focus ? focus->Id() : 1);
            std::optional<Pointing> pointing = Tap(Pressable(e, node), kHintPickStage);
            if (pointing) {
                // Inside the map's frame, off the stage it points at.
                engine::GameObject* nodeGo = e.Find(node);
                const auto* map = nodeGo ? nodeGo->GetComponentInParent<PopupMapView>() : nullptr;
                if (map && map->content) pointing->placement.within = map->content->GetWorldRect();
                if (auto r = UiRectOf(e, node)) pointing->placement.keepClear.push_back(*r);
            }
            return pointing;
        }
        if (popups->IsAnyPopup()) return std::nullopt;
        return Tap(Pressable(e, kBattleButton), kHintOpenMap);
    }
    if (popups->IsAnyPopup()) return std::nullopt;

    // Only items resting on the board can be dragged; one moving or being eaten is waited for, so the hint
    // does not ask for what is already under way (a fed item flies to the pet for a second and a half).
    std::vector<Food*> idle;
    const std::vector<Food*> all = board->foods();
    for (Food* food : all)
        if (food->isMerge()) idle.push_back(food);
    if (idle.size() != all.size()) return std::nullopt;

    // The items on the board, the pet and its eating spots stay visible under every hint of the board;
    // the bubble looks first over the board's lower rows, which fill last.
    GuideView::Placement placement;
    placement.preferBelow = true;
    for (Food* food : all)
        if (auto at = WorldToScreen(food->transform())) placement.keepClear.push_back(Around(*at, kFoodHalfSize));
    const TrainingMap* map = board->map();
    if (map && map->petPos)
        if (auto feet = WorldToScreen(map->petPos->transform()))
            placement.keepClear.push_back(Rect{feet->x - kTrainingPetSize.x / 2.f, feet->y - kFoodHalfSize.y / 4.f,
                                               kTrainingPetSize.x, kTrainingPetSize.y});
    if (map)
        for (StatType stat : {StatType::HP, StatType::Attack, StatType::Armor})
            if (const engine::Transform* spot = map->GetEatSlot(stat))
                if (auto at = WorldToScreen(*spot)) placement.keepClear.push_back(Around(*at, kFoodHalfSize));
    auto tapBuy = [&](const char* hint) {
        std::optional<Pointing> pointing = Tap(Pressable(e, kBuyButton), hint);
        if (pointing) pointing->placement = placement;
        return pointing;
    };

    switch (step) {
        case GuideStep::BuyFood: return tapBuy(kHintBuyFood);
        case GuideStep::Merge: {
            const std::vector<Food*> pair = board->GetTurretCanMerge();
            if (pair.size() < 2) return tapBuy(kHintBuyAnother);
            // The pair the automatic merge would take, dragged the way it would move them.
            const auto from = WorldToScreen(pair[0]->transform()), to = WorldToScreen(pair[1]->transform());
            if (!from || !to) return std::nullopt;
            return Pointing{*from, *to, kHintMerge, std::move(placement)};
        }
        case GuideStep::Feed: {
            const engine::Transform* spot = map ? map->GetEatSlot(StatType::HP) : nullptr;
            if (idle.empty() || !spot) return tapBuy(kHintBuyToFeed);
            const auto from = WorldToScreen(idle.front()->transform()), to = WorldToScreen(*spot);
            if (!from || !to) return std::nullopt;
            return Pointing{*from, *to, kHintFeed, std::move(placement)};
        }
        default: return std::nullopt;
    }
}

void GuideController::Update() {
    if (Step() == GuideStep::OpenMap) {
        if (const PopupManager* popups = Singleton<PopupManager>::instance(); popups && popups->IsShowing(PopupType::Map))
            Advance({GuideStep::OpenMap}, GuideStep::PickStage);
    }
    // The lesson follows the battle every frame, shown or not, so a rule is timed from its moment.
    if (const std::optional<FightSnapshot> fight = Fight()) lesson_.Update(*fight, engine().time().deltaTime);
    else lesson_ = FightLesson{};
    const std::optional<Pointing> pointing = Resolve();
    GuideView* v = view_.Get();
    if (!pointing) {
        if (v) v->Hide();
        // Nothing left to show anywhere: the finished guide leaves no object behind.
        if (Step() == GuideStep::Done) DestroyView();
        return;
    }
    if (!v) {
        v = GuideView::Create(engine());
        view_ = engine::Ref<GuideView>(v);
    }
    v->Show(pointing->at, pointing->dragTo, pointing->hint, pointing->placement);
}

}  // namespace Zorvale
