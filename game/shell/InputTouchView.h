// The training board's input surface: a full-screen, invisible UI element whose pointer down, drag and
// up notifications are announced as touches in world coordinates. Buttons and popups above it take their
// own taps, so the board only hears touches that land on nothing else.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "game/shell/TouchEventArgs.h"

namespace Zorvale {

class InputTouchView : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IDragHandler,
                       public engine::IPointerUpHandler {
public:
    InputTouchView() : onTouch("InputTouchView.onTouch") {}

    TouchEvent onTouch;
    // The camera for the conversion; while it is empty or destroyed the main camera is used.
    engine::Ref<engine::Camera> camera;

    // The stage map calls it before a battle starts, so the board stops hearing touches during the switch.
    void RemoveAllListeners() { onTouch.RemoveAllListeners(); }

    // Each takes the engine's current pointer position, not the one carried by the notification.
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ConvertToWolrd(TouchEventType touchEventType, engine::Vec3 input);
    engine::Vec3 PointerInput() const;
};

}  // namespace Zorvale
