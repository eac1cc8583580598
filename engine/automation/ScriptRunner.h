// Runs automation scripts: one step a line (wait, wait-for, tap, tap-if, drag, press, move, release, clock, shot, and steps the
// game adds), and `until NAME [PASSES]` ... `end` blocks that repeat until an object is shown.
// Exit codes: 0 all steps ran, 1 a check failed, 2 the script itself is wrong (unknown step, bad
// argument, an object that is not found, a screenshot without rendering).
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/ScriptHost.h"
#include "engine/core/Vec2.h"

namespace engine {

struct ScriptLine {
    int number = 0;           // 1-based line in the file
    std::string text;         // the whole line, trimmed
    std::string step;         // the first word
    std::vector<std::string> args;  // the rest, split on blanks; "quoted text" stays one argument
    std::string rest;         // everything after the step word, trimmed
};

struct ScriptResult {
    int exitCode = 0;
    std::string message;  // what stopped the script, when it stopped early
};

class ScriptRunner {
public:
    static constexpr float kFrameStep = 1.f / 60.f;
    // An `until` block without a count gives up after this many passes.
    static constexpr int kDefaultUntilPasses = 100;
    // `wait-for` without a time gives up after this long.
    static constexpr double kDefaultWaitForSeconds = 30.0;

    // A step returns a result; exitCode 0 goes on to the next line.
    using Step = std::function<ScriptResult(ScriptRunner&, const ScriptLine&)>;

    ScriptRunner(ScriptHost& host, std::ostream& out);

    void AddStep(const std::string& name, Step step);
    bool HasStep(const std::string& name) const { return steps_.count(name) != 0; }

    ScriptResult RunText(std::string_view text);
    ScriptResult RunFile(const std::string& path);

    static std::vector<ScriptLine> Parse(std::string_view text);

    // Where `shot` writes a relative path: under this folder, made (with the path's own folders) when
    // needed, so a script names its pictures without knowing where a run keeps them. Absolute paths are
    // written as given. Empty (the default): relative to the working directory.
    void SetShotFolder(std::string folder) { shotFolder_ = std::move(folder); }
    const std::string& ShotFolder() const { return shotFolder_; }
    // The file a `shot` of this path writes.
    std::string ShotPath(const std::string& path) const;

    // Building blocks for steps.
    ScriptHost& host() { return host_; }
    std::ostream& out() { return out_; }
    void Wait(double seconds);
    void Tap(Vec2 point);
    void Drag(Vec2 from, Vec2 to, double seconds);
    // "x,y" in logical pixels or an object name; sets error when neither resolves.
    std::optional<Vec2> ResolvePoint(const std::string& arg, std::string& error);
    static ScriptResult Fail(int code, const ScriptLine& line, const std::string& why);

private:
    // Runs lines [begin, end); `until` blocks inside run their own range.
    ScriptResult RunLines(const std::vector<ScriptLine>& lines, size_t begin, size_t end);
    // The index of the `end` that closes the `until` at lines[at]; lines.size() when there is none.
    static size_t BlockEnd(const std::vector<ScriptLine>& lines, size_t at);
    void Press(Vec2 p);
    void MoveTo(Vec2 p);
    void Release(Vec2 p);
    void AddBuiltInSteps();

    ScriptHost& host_;
    std::ostream& out_;
    std::map<std::string, Step> steps_;
    std::string shotFolder_;
};

}  // namespace engine
