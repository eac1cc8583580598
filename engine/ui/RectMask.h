// Clips the drawing of its object's subtree to its rect and stops raycasts outside it (scroll viewports).
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
