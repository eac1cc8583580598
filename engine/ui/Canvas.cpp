// Canvas roots and pinning.
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Canvas::IsRootCanvas() const {
    for (Transform* t = transform().Parent(); t; t = t->Parent())
        for (auto& c : t->gameObject().Components())
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->IsAlive() && canvas->Enabled())
                return false;
    return true;
}

void Canvas::PinToScreen() {
    if (!IsRootCanvas()) return;
    Vec3 p = transform().Position();
    // Only a real move writes: an unchanged write would still bump the version caches compare.
    if (std::fabs(p.x - Screen::kSafeCentre.x) > 1e-3f || std::fabs(p.y - Screen::kSafeCentre.y) > 1e-3f)
        transform().SetPosition({Screen::kSafeCentre.x, Screen::kSafeCentre.y, p.z});
}

void Canvas::OnScreenChanged(const Screen& previous) {
    if (Enabled() && IsRootCanvas()) RectTransform::FollowScreen(gameObject(), previous);
}

}  // namespace engine
