// Food item display: data keys for the level text, the icon and the focus mark; the lift of the sorting
// group; the level label kept over the item on the board's label canvas.
#include "game/training/FoodView.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/Singleton.h"
#include "game/data/ZVConfig.h"
#include "game/models/InGameModel.h"
#include "game/models/ModelManager.h"
#include "game/shell/PopupManager.h"
#include "game/training/Food.h"
#include "game/training/TrainingMap.h"

namespace Zorvale {

using KLOFramework::Singleton;
using KLOFramework::MVC::EventBase;

void FoodView::Awake() {
    // Sprites cannot draw text: the label node lives on the map's screen canvas and follows the item.
    // Without a map it stays inside the item, where no canvas draws it.
    if (engine::GameObject* label = levelLabel.Get()) {
        const TrainingMap* map = Singleton<TrainingMap>::instance();
        if (map && map->labelCanvas) label->transform().SetParent(&map->labelCanvas->transform(), false);
        label->SetActive(false);  // shown by the first LateUpdate, once it stands over the item
    }
}

void FoodView::OnViewInit() {
    if (engine::Text* text = txtLevel.Get()) {
        AddDataKeyListen<engine::Text>("txtLevel-text", text, [this](engine::Text& label, const EventBase&) {
            engine::DoKill(label.transform());
            label.transform().SetLocalScale(engine::Vec3::One());
            engine::DoShakeScale(label.transform(), kShakeSeconds, 1.f, 10, 90.f, true);
            label.SetText(model ? std::to_string(model->Level()) : std::string());
        });
    }
    if (engine::SpriteRenderer* icon = sprIcon.Get()) {
        AddDataKeyListen<engine::SpriteRenderer>(
            "sprIcon-sprite", icon,
            [this](engine::SpriteRenderer& renderer, const EventBase&) {
                const PopupManager* popups = Singleton<PopupManager>::instance();
                std::optional<std::string> sprite;
                if (popups && model) sprite = popups->GetFoodSprite(model->Level());
                renderer.SetSprite(sprite.value_or(std::string()));
            },
            {FoodModel::dataChangedEvent});
    }
    if (engine::SpriteRenderer* focus = sprFocus.Get()) {
        AddDataKeyListen<engine::GameObject>("sprFocus-active", &focus->gameObject(),
                                             [this](engine::GameObject& mark, const EventBase&) {
                                                 mark.SetActive(IsFocused());
                                             });
    }
    ListenDataChanged(FoodModel::dataChangedEvent, "Level", [this](const KLOFramework::MVC::DataChangedEvent& e) {
        if (model && e.sender() == static_cast<const KLOFramework::MVC::ModelBase*>(model.get()))
            NotifyDataChanged("txtLevel-text");
    });
    ListenDataChanged(InGameModel::dataChangedEvent, "PickupFood",
                      [this](const KLOFramework::MVC::DataChangedEvent&) { NotifyDataChanged("sprFocus-active"); });
}

bool FoodView::IsFocused() const {
    const ModelManager* models = Singleton<ModelManager>::instance();
    if (!model || !models || !models->inGameModel) return false;
    const Food* dragged = models->inGameModel->PickupFood();
    if (!dragged || !dragged->model()) return false;
    return ZVConfig::CONST::GetStatType(model->SlotId()) == StatType::Undefined &&
           dragged->model()->Level() == model->Level();
}

void FoodView::Pickup() {
    engine::SortingGroup* group = sortingGroup.Get();
    if (!group) return;
    oldSorting = group->SortingOrder();
    group->SetSortingOrder(oldSorting + kLiftOrders);
}

void FoodView::Placedown() {
    if (engine::SortingGroup* group = sortingGroup.Get()) group->SetSortingOrder(oldSorting);
}


void FoodView::OnDisable() {
    if (engine::GameObject* label = levelLabel.Get(); label && !label->transform().IsChildOf(&transform()))
        label->SetActive(false);
}

void FoodView::LateUpdate() { SyncLabel(); }

void FoodView::SyncLabel() {
    engine::GameObject* label = levelLabel.Get();
    engine::GameObject* tag = levelTag.Get();
    const engine::Camera* camera = engine::Camera::Main();
    if (!label || !tag || !camera || label->transform().IsChildOf(&transform())) return;
    const engine::Vec3 screen = camera->WorldToScreenPoint(tag->transform().Position());
    if (auto* rect = label->GetComponent<engine::RectTransform>()) rect->SetScreenPosition({screen.x, screen.y});
    const engine::Vec3 scale = transform().LossyScale();
    label->transform().SetLocalScale({scale.x, scale.y, 1.f});
    if (!label->ActiveSelf()) label->SetActive(true);
}

void FoodView::OnDestroy() {
    ViewBase::OnDestroy();
    // A label moved to the canvas is not a child any more, so it goes with the item by hand.
    if (engine::GameObject* label = levelLabel.Get(); label && !label->transform().IsChildOf(&transform()))
        engine().Destroy(label);
}

}  // namespace Zorvale
