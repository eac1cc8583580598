// Food items: the phase changes and the object template.
#include "game/training/Food.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/state_machine/StateMachine.h"
#include "game/models/FoodModel.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"
#include "game/training/FoodStates.h"
#include "game/training/FoodView.h"

namespace Zorvale {

namespace {

// Runs one food item on the merge board and builds the object it lives on. BuildTemplate assembles
// the sprites, label, FoodView and Food; Init then supplies the model and starts the state machine
// in spawn. Pickup, Placedown and PlaceEatArea are guarded moves between phases that report
// whether they applied. Before the first Init there is no machine, and these calls return false.
engine::SpriteRenderer* Sprite(engine::GameObject& go, const char* sprite, float size, int order) {
    auto* renderer = go.AddComponent<engine::SpriteRenderer>(sprite);
    renderer->SetSize(engine::Vec2{size, size});
    renderer->SetSortingLayer(Food::kSortingLayer);
    renderer->SetOrderInLayer(order);
    return renderer;
}

// Screen size of the label node, in pixels.
constexpr engine::Vec2 kLabelSize{56.f, 40.f};

}  // namespace

Food::Food() = default;
Food::~Food() = default;

void Food::Awake() {
    // The object name follows the slot, so "food@3" always names the item that slot 3 holds.
    ListenDataChanged(FoodModel::dataChangedEvent, "SlotId", [this](const KLOFramework::MVC::DataChangedEvent& e) {
        // The event covers food models in general, so each item compares the sender with its own
        // model. The cast gives both pointers the same base type for the comparison.
        if (model_ && e.sender() == static_cast<const KLOFramework::MVC::ModelBase*>(model_.get())) Rename();
    });
}

void Food::Init(std::shared_ptr<FoodModel> foodModel) {
    model_ = std::move(foodModel);
    // The view gets the model and the object gets its name before spawn is entered, so the entry
    // code already finds both in place.
    if (FoodView* v = view.Get()) v->model = model_;
    Rename();
    // A machine from an earlier Init is kept, along with its state objects; only the model changes
    // and the item starts over at spawn.
    if (smFood_) {
        smFood_->ChangeState(&states_->spawn);
        return;
    }
    smFood_ = std::make_unique<KLOFramework::StateMachine::StateMachine>();
    // The states are bound to the machine, so it is made first, and it can start only once they
    // exist.
    states_ = std::make_unique<States>(*this, *smFood_);
    smFood_->Init(&states_->spawn);
}

void Food::Rename() {
    // An item whose model moves from slot 3 to slot 5 changes from "food@3" to "food@5".
    if (model_) gameObject().SetName(ObjectName(model_->SlotId()));
}

bool Food::IsIn(const KLOFramework::StateMachine::StateBase& state) const {
    // Phases are compared by address, which works because each item has exactly one object per
    // state.
    return smFood_ && smFood_->CurrentState() == &state;
}

// states_ is tested first because naming states_->idle already dereferences it.
bool Food::isMerge() const { return states_ && IsIn(states_->idle); }

bool Food::Pickup() {
    if (!states_ || !IsIn(states_->idle)) return false;
    smFood_->ChangeState(&states_->pickup);
    return true;
}

bool Food::Placedown() {
    if (!states_ || !IsIn(states_->pickup)) return false;
    smFood_->ChangeState(&states_->idle);
    return true;
}

bool Food::PlaceEatArea() {
    // An idle item is refused here: it has to pass through Pickup before it can be eaten.
    if (!states_ || !IsIn(states_->pickup)) return false;
    smFood_->ChangeState(&states_->eat);
    return true;
}

engine::Template Food::BuildTemplate() {
    return {"Food", [](engine::GameObject& go) {
                engine::Engine& e = go.engine();
                // The group sorts the item as one unit. The orders 0, 1 and 2 below count only
                // inside it, and FoodView lifts the whole item by raising the group's order.
                auto* group = go.AddComponent<engine::SortingGroup>();
                group->SetSortingLayer(kSortingLayer);
                group->SetSortingOrder(kSortingOrder);

                UiFields<FoodView> fields;

                // Inside the item: the focus ring behind the icon, the level tag in front of it.
                engine::GameObject* focus = e.CreateGameObject(ZV_FIELD(fields, sprFocus), &go.transform());
                Sprite(*focus, "Sprites/Board/focus", kFocusSize, 0);
                // Hidden until the view shows it; Fill still finds it, since its search includes
                // inactive objects.
                focus->SetActive(false);
                engine::GameObject* icon = e.CreateGameObject(ZV_FIELD(fields, sprIcon), &go.transform());
                Sprite(*icon, "", kIconSize, 1);
                engine::GameObject* tag = e.CreateGameObject(ZV_FIELD(fields, levelTag), &go.transform());
                // The tag's centre is 0.5 right and 0.5 down. Being 0.7 wide it reaches 0.85, past
                // the icon's edge at 0.65, so it overhangs the corner.
                tag->transform().SetLocalPosition({kLevelTagOffset, -kLevelTagOffset, 0.f});
                Sprite(*tag, "Sprites/Board/levelTag", kLevelTagSize, 2);

                // The number is UI text; the view moves its node onto the board's label canvas.
                engine::GameObject* label = e.CreateGameObject(ZV_FIELD(fields, levelLabel), &go.transform());
                engine::RectTransform::Ensure(*label)->SetSizeDelta(kLabelSize);
                engine::GameObject* text = e.CreateGameObject(ZV_FIELD(fields, txtLevel), &label->transform());
                engine::RectTransform::Ensure(*text)->Stretch();
                UiBuild::Label(*text, "", kLabelFontSize);

                auto* view = go.AddComponent<FoodView>();
                // Runs after all five named parts exist, because a name not found under the item
                // would leave its field empty.
                fields.Fill(*view);
                // On the item's own object, named after its slot ("food@3"), as is the view below.
                view->sortingGroup = engine::Ref<engine::SortingGroup>(group);
                auto* food = go.AddComponent<Food>();
                food->view = engine::Ref<FoodView>(view);
            }};
}

}  // namespace Zorvale
