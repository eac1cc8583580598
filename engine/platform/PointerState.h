// The one pointer (mouse or first finger) as the platform saw it this frame, in logical screen pixels
// (origin bottom-left, y up). The platform writes it in the input step; the UI router and touch input read.
#pragma once

#include "engine/core/Vec2.h"

namespace engine {

struct PointerState {
    Vec2 position{};
    bool isDown = false;       // held now
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool movedThisFrame = false;
};

}  // namespace engine
