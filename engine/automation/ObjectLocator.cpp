// Topmost-by-name look-up over UI canvases and the world.
#include "engine/automation/ObjectLocator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<Vec2> ObjectLocator::ScreenPointOf(Engine& engine, std::string_view objectName) {
    std::optional<Located> found = Locate(engine, objectName);
    if (!found) return std::nullopt;
    return found->point;
}

// Only the topmost match is judged: if it refuses the press, the result is nullopt even when a
// lower object of the same name would accept one.
std::optional<Vec2> ObjectLocator::PressablePointOf(Engine& engine, std::string_view objectName) {
    std::optional<Located> found = Locate(engine, objectName);
    if (!found) return std::nullopt;
    if (!TakesPress(*found->object)) return std::nullopt;
    return found->point;
}

// An object without a Button skips the first test and is decided by its canvas groups alone. The
// alpha test is strict, so a combined alpha of exactly 0.05 counts as faded out.
bool ObjectLocator::TakesPress(const GameObject& object) {
    if (const Button* button = object.GetComponent<Button>(); button && !button->IsInteractable()) return false;
    const CanvasGroup::State groups = CanvasGroup::StateAt(object);
    return groups.blocksRaycasts && groups.alpha > kVisibleAlpha;
}

std::optional<ObjectLocator::Located> ObjectLocator::Locate(Engine& engine, std::string_view objectName) {
    // Compared field by field, layer first: a UI object at order 2 beats a world object (layer 0),
    // and loses to one at order 5 whatever their indices.
    struct Key {
        int layer = -1;
        int order = 0;
        size_t index = 0;
    };
    std::optional<Located> best;
    Key bestKey;
    auto all = engine.FindAll(objectName);
    for (size_t i = 0; i < all.size(); ++i) {
        GameObject* go = all[i];
        Key key{0, 0, i};
        Vec2 point;
        if (auto* rt = go->GetComponent<RectTransform>()) {
            Canvas* canvas = go->GetComponentInParent<Canvas>();
            // A RectTransform with no Canvas above it is skipped, not treated as a world object.
            if (!canvas) continue;
            key.layer = 1;
            key.order = canvas->SortingOrder();
            point = rt->GetWorldRect().Center();
        } else {
            Camera* cam = Camera::Main();
            // Without a main camera world objects drop out, but UI matches can still win.
            if (!cam) continue;
            Vec3 s = cam->WorldToScreenPoint(go->transform().Position());
            point = {s.x, s.y};
        }
        // On equal layer and order the later entry in FindAll's result wins.
        bool better = !best || key.layer > bestKey.layer ||
                      (key.layer == bestKey.layer &&
                       (key.order > bestKey.order || (key.order == bestKey.order && key.index > bestKey.index)));
        if (better) {
            best = Located{go, point};
            bestKey = key;
        }
    }
    // Still empty when nothing matched or every match was skipped.
    return best;
}

}  // namespace engine
