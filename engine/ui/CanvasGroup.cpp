// Folding canvas groups down the hierarchy.
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

CanvasGroup::State CanvasGroup::Apply(State inherited) const {
    if (ignoreParentGroups_) inherited = State{};
    inherited.alpha *= alpha_;
    inherited.interactable = inherited.interactable && interactable_;
    inherited.blocksRaycasts = inherited.blocksRaycasts && blocksRaycasts_;
    return inherited;
}

CanvasGroup::State CanvasGroup::StateAt(const GameObject& object) {
    // Multiplying and AND-ing commute, so the walk up can fold as it goes and stop after a cut.
    bool cut = false;
    float alpha = 1.f;
    bool interactable = true, blocks = true;
    for (const Transform* t = &object.transform(); t && !cut; t = t->Parent()) {
        for (auto& c : t->gameObject().Components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->IsAlive() || !g->Enabled()) continue;
            alpha *= g->alpha_;
            interactable = interactable && g->interactable_;
            blocks = blocks && g->blocksRaycasts_;
            if (g->ignoreParentGroups_) cut = true;
        }
    }
    return {alpha, interactable, blocks};
}

}  // namespace engine
