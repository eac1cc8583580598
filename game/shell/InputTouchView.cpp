// Pointer notifications to world-space touches through the configured or the main camera.
#include "game/shell/InputTouchView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/Singleton.h"

namespace Zorvale {

using KLOFramework::Singleton;

void InputTouchView::Awake() { Singleton<InputTouchView>::Set(this); }

void InputTouchView::OnDestroy() {
    onTouch.RemoveAllListeners();
    Singleton<InputTouchView>::Unset(this);
}

void InputTouchView::OnPointerDown(const engine::PointerEventData&) {
    ConvertToWolrd(TouchEventType::Begin, PointerInput());
}

void InputTouchView::OnDrag(const engine::PointerEventData&) { ConvertToWolrd(TouchEventType::Drag, PointerInput()); }

void InputTouchView::OnPointerUp(const engine::PointerEventData&) {
    ConvertToWolrd(TouchEventType::End, PointerInput());
}

engine::Vec3 InputTouchView::PointerInput() const {
    engine::Vec2 p = engine().pointer().position;
    return {p.x, p.y, 0.f};
}

void InputTouchView::ConvertToWolrd(TouchEventType touchEventType, engine::Vec3 input) {
    engine::Camera* cam = camera.Get();
    if (!cam) cam = engine::Camera::Main();
    if (!cam) {
        // Without a camera there is no world point to report; a touch at a wrong place would be worse.
        engine::Log::Error("InputTouchView has no camera; the touch is dropped");
        return;
    }
    engine::Vec3 world = cam->ScreenToWorldPoint(input);
    TouchEventArgs args;
    args.sender = this;
    args.type = touchEventType;
    args.location = {world.x, world.y, input.z};
    onTouch.Invoke(args);
}

}  // namespace Zorvale
