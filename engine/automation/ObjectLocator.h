// Where an object of a given name is on the logical screen, as scripts, tests and taps by name need it.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Vec2.h"

namespace engine {

class Engine;

class ObjectLocator {
public:
    // The topmost active object of that name: UI (the higher canvas, then later in the hierarchy) above
    // the world (through the main camera). A UI object gives its rect's centre, a world object its
    // position; nullopt when no such object is shown.
    static std::optional<Vec2> ScreenPointOf(Engine& engine, std::string_view objectName);
};

}  // namespace engine
