// Button state, tints and click dispatch.
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Keeps a button's pressed and interactable flags and derives its graphic's tint from them.
// Changes of state end in ApplyTint, which works the tint out anew instead of storing it. Pointer
// and scripted clicks both go through Click, which checks the state before running the listeners.
void Button::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    ApplyTint();
}

bool Button::IsInteractable() const {
    return interactable_ && CanvasGroup::StateAt(gameObject()).interactable;
}

void Button::SetTargetGraphic(Graphic* graphic) {
    target_ = graphic;
    hasExplicitTarget_ = true;
    ApplyTint();
}

Graphic* Button::TargetGraphic() const {
    // The flag, not the pointer, decides, so a null target set on purpose means no tint rather
    // than a fallback to the object's own graphic.
    if (hasExplicitTarget_) return target_.Get();
    return gameObject().GetComponent<Graphic>();
}

void Button::SetTints(Color normal, Color pressed, Color disabled) {
    normal_ = normal;
    pressedTint_ = pressed;
    disabled_ = disabled;
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    if (!IsInteractable())
        g->SetStateTint(disabled_);
    else
        g->SetStateTint(pressed_ ? pressedTint_ : normal_);
}

void Button::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Invoke();
}

}  // namespace engine
