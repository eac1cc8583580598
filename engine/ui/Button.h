// A clickable button: click listeners, an interactable flag, and normal/pressed/disabled tints applied to
// its target graphic (by default the Graphic on its own object) as a state tint.
// A click needs the press and the release on this button (the pointer router checks that). The listener
// list follows UiEvent's rules: a listener may destroy the button, close its popup or add and remove
// listeners; removed listeners that have not run yet are skipped, added ones run from the next click.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // The flag and every canvas group above allow interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    UiEvent<>& onClick() { return onClick_; }
    // Runs the listeners as a click would (if interactable); for scripts and tests.
    void Click();

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    Color NormalTint() const { return normal_; }
    Color PressedTint() const { return pressedTint_; }
    Color DisabledTint() const { return disabled_; }
    void SetTints(Color normal, Color pressed, Color disabled);

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    // Canvas groups above can change interactability without telling the button.
    void Update() override { ApplyTint(); }

private:
    void ApplyTint();

    bool interactable_ = true;
    bool pressed_ = false;
    UiEvent<> onClick_;
    Ref<Graphic> target_;
    bool hasExplicitTarget_ = false;
    Color normal_ = Color::White();
    Color pressedTint_ = Color(0.78f, 0.78f, 0.78f, 1.f);
    Color disabled_ = Color(0.78f, 0.78f, 0.78f, 0.5f);
};

}  // namespace engine
