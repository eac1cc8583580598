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
    // A flat graphic turned about the vertical axis is seen narrower by cos(angle) (edge-on at 90
    // degrees), and about the horizontal axis shorter, always about its pivot: how a medal or a star
    // visibly spins round in depth on a flat screen.
    const Vec3 euler = transform().EulerAngles();
    constexpr float kRadians = 3.14159265358979f / 180.f;
    // Below a thousandth it is edge-on: 90 degrees in floats leaves a cosine of about 4e-8, not 0.
    const auto seen = [](float degrees) {
        const float c = std::fabs(std::cos(degrees * kRadians));
        return c < 1e-3f ? 0.f : c;
    };
    sx *= seen(euler.y);
    sy *= seen(euler.x);
    out = {pos.x + local.x * sx, pos.y + local.y * sy, local.width * sx, local.height * sy};
    return out.width > 0.f && out.height > 0.f;
}

}  // namespace engine
