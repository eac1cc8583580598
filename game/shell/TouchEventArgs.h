// One touch as the board hears it: who raised it, its phase and where it is in world coordinates.
// TouchEvent is the multicast list that carries it: listeners are called in the order they were added.
#pragma once

#include "engine/core/Vec3.h"
#include "framework/mvc/EventInvoker.h"
#include "game/shell/TouchEventType.h"

namespace Zorvale {

class InputTouchView;

struct TouchEventArgs {
    // Valid while the event is being delivered.
    InputTouchView* sender = nullptr;
    TouchEventType type = TouchEventType::Unknown;
    // World x and y of the pointer; z is the pointer's screen z, which is always 0.
    engine::Vec3 location{};
};

using TouchEvent = KLOFramework::MVC::EventInvoker<const TouchEventArgs&>;

}  // namespace Zorvale
