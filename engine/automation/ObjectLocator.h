// Where an object of a given name is on the logical screen, as scripts, tests and taps by name need it.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Vec2.h"

namespace engine {

class Engine;
class GameObject;

class ObjectLocator {
public:
    // The topmost active object of that name: UI (the higher canvas, then later in the hierarchy) above
    // the world (through the main camera). A UI object gives its rect's centre, a world object its
    // position; nullopt when no such object is shown.
    static std::optional<Vec2> ScreenPointOf(Engine& engine, std::string_view objectName);
    // The topmost such object is shown and takes a press now (TakesPress); any shown object without a
    // button counts as pressable.
    static bool IsPressable(Engine& engine, std::string_view objectName) {
        return PressablePointOf(engine, objectName).has_value();
    }
    // Its point when it is pressable, in one look-up.
    static std::optional<Vec2> PressablePointOf(Engine& engine, std::string_view objectName);
    // A press on this object would reach it and a player can see it: a button is interactable (its own
    // flag and its canvas groups'), no group lets taps through, and the groups leave it visible. A
    // faded-out button is still interactable for the engine, but nobody aims at what they cannot see.
    static bool TakesPress(const GameObject& object);
    // Below this combined canvas-group alpha an object counts as faded out.
    static constexpr float kVisibleAlpha = 0.05f;

private:
    struct Located {
        GameObject* object = nullptr;
        Vec2 point;
    };
    static std::optional<Located> Locate(Engine& engine, std::string_view objectName);
};

}  // namespace engine
