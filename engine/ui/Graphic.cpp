// Shared colour and rect helpers of UI elements.
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

bool Graphic::HitTest(Vec2 p) const {
    RectTransform* rt = rectTransform();
    return rt && rt->GetWorldRect().Contains(p);
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color_ * stateTint_;
    c.a *= groupAlpha;
    return c;
}

bool Graphic::DrawRect(Rect& out) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Rect local = rt->LocalRect();
    Vec3 scale = transform().LossyScale();
    Vec3 pos = transform().TransformPoint({0.f, 0.f, 0.f});
    float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    out = {pos.x + local.x * sx, pos.y + local.y * sy, local.width * sx, local.height * sy};
    return out.width > 0.f && out.height > 0.f;
}

}  // namespace engine
