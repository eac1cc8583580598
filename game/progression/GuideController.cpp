// The guide's steps: what ends each one, and where the hand points in each scene.
#include "game/progression/GuideController.h"

#include <vector>

#include "engine/automation/ObjectLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/battle/Pet.h"
#include "game/battle/PetBattleModel.h"
#include "game/models/ModelManager.h"
#include "game/progression/GuideView.h"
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
using engine::Vec2;

namespace {

// Leads a new player by moving one stored step forward on game events and working out each frame
// where a pointing hand belongs. Start hooks the data bus and two static events; their handlers,
// and the check for the stage map in Update, go through Advance, which changes the step only from
// an expected one, so late or repeated events do nothing. Update then asks Resolve for a target
// and shows or hides the view to match. Resolve changes nothing itself, and an empty result from
// it is what hides the hand.
constexpr const char* kBuyButton = "btnCreateFood";
constexpr const char* kBattleButton = "btnBattle";
constexpr const char* kRollButton = "btnRollDice";
constexpr const char* kReadyButton = "btnReady";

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
// object of that name), so the hand points exactly where such a tap lands.
std::optional<Vec2> Pressable(engine::Engine& e, const std::string& name) {
    return engine::ObjectLocator::PressablePointOf(e, name);
}

// Lets an empty point through as an empty result, so a button that cannot be pressed hides the
// hand instead of leaving it at a stale place. The empty second field marks a tap rather than a
// drag.
std::optional<GuideController::Pointing> Tap(std::optional<Vec2> at, const char* hint) {
    if (!at) return std::nullopt;
    return GuideController::Pointing{*at, std::nullopt, hint};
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
    ListenDataChanged(InGameModel::dataChangedEvent, "RollAmountInPhase",
                      DataChangedListener::Callback([this](const DataChangedEvent&) {
                          const ModelManager* models = Models(app());
                          // Only the player's rolls count; a new round puts it back to 0.
                          if (models && models->inGameModel && models->inGameModel->RollAmountInPhase() > 0)
                              Advance({GuideStep::Roll}, GuideStep::Ready);
                      }));
    ListenDataChanged(PetBattleModel::dataChangedEvent, "IsReady",
                      DataChangedListener::Callback([this](const DataChangedEvent& e) { OnPetReady(e.sender()); }));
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

// Both events are static and not tied to this component's life, so their tokens are kept for
// Unsubscribe, and the listeners go through a Ref that they test before use.
void GuideController::Subscribe() {
    engine::Ref<GuideController> self(this);
    mapLoadedToken_ = BattleController::onMapLoaded.AddListener([self] {
        // OpenMap is accepted beside PickStage because the battle can load before Update has
        // noticed the map popup. A stored Roll or Ready is left as it is when a later battle
        // loads.
        if (GuideController* guide = self.Get()) guide->Advance({GuideStep::OpenMap, GuideStep::PickStage}, GuideStep::Roll);
    });
    petEatToken_ = PetController::onPetEat.AddListener([self](Pet& pet) {
        GuideController* guide = self.Get();
        if (guide && !pet.IsEnemy()) guide->Advance({GuideStep::Feed}, GuideStep::OpenMap);
    });
}

// Runs from OnDestroy and again from the destructor; clearing the tokens makes the second run do
// nothing.
void GuideController::Unsubscribe() {
    if (mapLoadedToken_) BattleController::onMapLoaded.RemoveListener(*mapLoadedToken_);
    if (petEatToken_) PetController::onPetEat.RemoveListener(*petEatToken_);
    mapLoadedToken_.reset();
    petEatToken_.reset();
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

void GuideController::OnPetReady(const void* sender) {
    const BattleController* battle = Singleton<BattleController>::instance();
    const Pet* pet = battle ? battle->GetUserPet() : nullptr;
    const PetBattleModel* model = pet ? pet->BattleModel() : nullptr;
    // Any pet's battle model can send this event, so the sender is compared with the player's own.
    // The cast to ModelBase matters because untyped pointers are compared: the address of a base
    // part can differ from that of the whole object. A change back to not ready is ignored too.
    if (!model || sender != static_cast<const KLOFramework::MVC::ModelBase*>(model) || !model->IsReady()) return;
    // Roll is a source as well, so a player who gets ready without rolling still finishes the
    // guide.
    Advance({GuideStep::Roll, GuideStep::Ready}, GuideStep::Done);
}

std::optional<GuideController::Pointing> GuideController::Resolve() const {
    const GuideStep step = Step();
    if (step == GuideStep::NotStarted || step == GuideStep::Done) return std::nullopt;
    const ModelManager* models = Models(app());
    const PopupManager* popups = Singleton<PopupManager>::instance();
    if (!models || !popups) return std::nullopt;
    engine::Engine& e = engine();

    // The battle scene: its HUD's two buttons, while no popup lies over them.
    if (BattleController::map()) {
        if (popups->IsAnyPopup()) return std::nullopt;
        if (step == GuideStep::Roll) return Tap(Pressable(e, kRollButton), kHintRoll);
        if (step == GuideStep::Ready) return Tap(Pressable(e, kReadyButton), kHintReady);
        return std::nullopt;
    }

    const TrainingController* board = Singleton<TrainingController>::instance();
    if (!board) return std::nullopt;
    const PetModel* pet = models->petListModel ? models->petListModel->CurrentPet() : nullptr;
    if (!pet || pet->IsEvolution() || board->pickupFood() || board->isAutoMerge()) return std::nullopt;

    // Handled ahead of the general popup check below, because for these steps the map popup is
    // itself where the hand must point.
    if (IsBattleStep(step)) {
        if (popups->IsShowing(PopupType::Map)) {
            const StageModel* focus = models->stageListModel ? models->stageListModel->FocusStage() : nullptr;
            // With no focus stage to ask for, the node of stage 1 is the target.
            const int stageId = focus ? focus->Id() : 1;
            return Tap(Pressable(e, StageMapView::NodeName(stageId)), kHintPickStage);
        }
        if (popups->IsAnyPopup()) return std::nullopt;
        return Tap(Pressable(e, kBattleButton), kHintOpenMap);
    }
    if (popups->IsAnyPopup()) return std::nullopt;

    // Only items resting on the board can be dragged.
    std::vector<Food*> idle;
    for (Food* food : board->foods())
        if (food->isMerge()) idle.push_back(food);

    switch (step) {
        case GuideStep::BuyFood: return Tap(Pressable(e, kBuyButton), kHintBuyFood);
        case GuideStep::Merge: {
            const std::vector<Food*> pair = board->GetTurretCanMerge();
            // The step stays at Merge while no pair exists, so the hand goes back to the buy
            // button and turns to the drag once two items match.
            if (pair.size() < 2) return Tap(Pressable(e, kBuyButton), kHintBuyAnother);
            // The pair the automatic merge would take, dragged the way it would move them.
            const auto from = WorldToScreen(pair[0]->transform()), to = WorldToScreen(pair[1]->transform());
            if (!from || !to) return std::nullopt;
            return Pointing{*from, *to, kHintMerge};
        }
        case GuideStep::Feed: {
            const TrainingMap* map = board->map();
            const engine::Transform* spot = map ? map->GetEatSlot(StatType::HP) : nullptr;
            // Also covers a missing map or eat slot: without both ends there is no drag to show,
            // so the hand asks for a purchase.
            if (idle.empty() || !spot) return Tap(Pressable(e, kBuyButton), kHintBuyToFeed);
            const auto from = WorldToScreen(idle.front()->transform()), to = WorldToScreen(*spot);
            if (!from || !to) return std::nullopt;
            return Pointing{*from, *to, kHintFeed};
        }
        // NotStarted, Done and the battle steps have all returned by now.
        default: return std::nullopt;
    }
}

void GuideController::Update() {
    // The map popup's opening is polled here, as no listener reports it. Closing the map does not
    // move the step back: at PickStage with no popup, Resolve points at the battle button again.
    if (Step() == GuideStep::OpenMap) {
        if (const PopupManager* popups = Singleton<PopupManager>::instance(); popups && popups->IsShowing(PopupType::Map))
            Advance({GuideStep::OpenMap}, GuideStep::PickStage);
    }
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
    v->Show(pointing->at, pointing->dragTo, pointing->hint);
}

}  // namespace Zorvale
