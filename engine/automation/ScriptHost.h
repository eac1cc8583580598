// What an automation script drives: the running program's engine, one frame at a time, and its screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Vec2.h"

namespace engine {

class Engine;

class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual Engine& engine() = 0;
    // Runs one whole frame of the program (input already written into the engine's pointer state).
    virtual void Frame(float dt) = 0;
    virtual bool CanScreenshot() const = 0;
    virtual bool Screenshot(const std::string& pngPath) = 0;
    // The logical screen point of the topmost active object of that name, or nullopt when none is shown.
    virtual std::optional<Vec2> ScreenPointOf(std::string_view objectName) = 0;
    // The object is shown and would take a press now (a disabled button would not).
    virtual bool IsPressable(std::string_view objectName) { return ScreenPointOf(objectName).has_value(); }
};

}  // namespace engine
