// Base of the drawable UI elements (Image, Text): a colour, a raycast-target flag and a state tint.
// The state tint belongs to whoever drives the element's look (a button's normal/pressed/disabled tint)
// and multiplies the colour, so colour tweens and state tints do not overwrite each other.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/render/Rect.h"

namespace engine {

class Graphics;
class RectTransform;

class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    Color StateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    RectTransform* rectTransform() const;
    // Whether a screen point lands on this element (inside its rect).
    virtual bool HitTest(Vec2 screenPoint) const;
    // Draws with the canvas groups' alpha multiplied in.
    virtual void Draw(Graphics& graphics, float groupAlpha) = 0;

protected:
    // Colour × state tint × group alpha: what the element is drawn with.
    Color DrawColor(float groupAlpha) const;
    // The unrotated rect in screen pixels (pivot placed by the transform, size scaled by it and narrowed
    // by a turn about the x or y axis).
    bool DrawRect(Rect& out) const;

private:
    Color color_ = Color::White();
    Color stateTint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
