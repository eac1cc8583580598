// A food item's display: the level number, the icon of its level, the focus mark shown while a
// same-level item is dragged, and the sorting group raised while the item is lifted.
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "framework/mvc/View.h"
#include "game/models/FoodModel.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class FoodView : public KLOFramework::MVC::View<ZVGame> {
public:
    static constexpr int kLiftOrders = 3;
    static constexpr float kShakeSeconds = 0.2f;

    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::SpriteRenderer> sprIcon;
    engine::Ref<engine::SpriteRenderer> sprFocus;
    engine::Ref<engine::SortingGroup> sortingGroup;
    // Where the level number sits on the item, and the label node that follows it on the label canvas.
    engine::Ref<engine::GameObject> levelTag;
    engine::Ref<engine::GameObject> levelLabel;
    // The same model as the item's (set by Food::Init).
    std::shared_ptr<FoodModel> model;
    int oldSorting = 0;

    // Remembers the order and raises it, so the lifted item draws above its neighbours.
    void Pickup();
    // Back to the remembered order.
    void Placedown();

protected:
    void Awake() override;
    void OnViewInit() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool IsFocused() const;
    void SyncLabel();
};

}  // namespace Zorvale
