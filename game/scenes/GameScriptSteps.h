// The game's automation steps: `state` prints every model record, `expect` checks a value in one,
// `expect-log` checks that an error was logged, `stage` plays a stage as the stage map would, `popup
// chest|win STAGE|lose` opens a stage result popup as the battle's end would (for screenshots of them), and
// `restart` starts the game again on the same store.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
class Engine;
struct ScriptLine;
struct ScriptResult;
class ScriptRunner;
}  // namespace engine

namespace Zorvale {

class GameScriptSteps {
public:
    // Error records are collected from construction on; keep the object alive while the script runs.
    GameScriptSteps() = default;

    // Adds state, expect, expect-log, stage, popup and restart to the runner.
    void Install(engine::ScriptRunner& runner);

    // Every model of the running game in registration order: its store key and its compact record.
    static std::vector<std::pair<std::string, std::string>> Records();

    // Compares the value at pointer in the record under key with the JSON text in value by op
    // (== != < <= > >=). Empty when the check holds, else why it failed.
    static std::optional<std::string> Check(const std::string& key, const std::string& pointer,
                                            const std::string& op, const std::string& value);

private:
    engine::ScriptResult ExpectLog(const engine::ScriptLine& line);
    static engine::ScriptResult ShowResultPopup(const engine::ScriptLine& line);

    engine::LogCapture capture_;
};

}  // namespace Zorvale
