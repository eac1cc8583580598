// Runs automation scripts: one step a line (wait, wait-for, tap, tap-if, drag, drag-if, press, move, hover,
// release, step, clock, seed, shot, and steps the game adds), and `until NAME [PASSES]` ... `end` blocks that
// repeat until an object is shown. Durations are seconds of game time, or whole frames written `12f`.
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

// What a step does, which decides what a recording of the session keeps of it and when it may run.
enum class StepKind {
    Play,     // plays frames or only looks (pointer, waits, checks, shots): a recording keeps its frames
    Direct,   // acts on the game between frames (a restart): a recording keeps the line as written
    Setting,  // sets the world the game runs in (clock, seed): kept as written, and at the very top of a
              // script it runs before the game starts (see SetStart)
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

    void AddStep(const std::string& name, Step step, StepKind kind = StepKind::Play);
    bool HasStep(const std::string& name) const { return steps_.count(name) != 0; }
    // Play for a name that is no step.
    StepKind KindOf(const std::string& name) const;

    // Called once by the next RunText or RunFile, after the script's opening (its leading Setting lines)
    // and before any other line, or at its end. A host that builds its game here lets a script fix the
    // seed, the clock and the like before the game reads them: a recorded session starts as it did.
    void SetStart(std::function<void()> start) { start_ = std::move(start); }
    // Hears every Direct or Setting line once it has run without error (a recorder writes it out).
    void SetOnLineKept(std::function<void(const ScriptLine&)> hear) { onLineKept_ = std::move(hear); }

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

    // The real step of every frame the script runs (`step SECONDS`); kFrameStep until a script sets it.
    float FrameStep() const { return frameStep_; }
    void SetFrameStep(float seconds) { frameStep_ = seconds; }
    // "12f" is 12 frames, "1.5" seconds is as many frames of the current step as come nearest. False for
    // anything else, negative durations included.
    bool ParseFrames(const std::string& text, long& frames) const;

    // Building blocks for steps.
    ScriptHost& host() { return host_; }
    std::ostream& out() { return out_; }
    void Wait(double seconds);
    void WaitFrames(long frames);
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
    // Moves the pointer, held or not, to `to` over `frames` frames; the last frame lands on `to` exactly.
    void Glide(Vec2 to, long frames);
    void Release(Vec2 p);
    void AddBuiltInSteps();

    struct Entry {
        Step step;
        StepKind kind = StepKind::Play;
    };
    ScriptHost& host_;
    std::ostream& out_;
    std::map<std::string, Entry> steps_;
    std::string shotFolder_;
    float frameStep_ = kFrameStep;
    std::function<void()> start_;
    std::function<void(const ScriptLine&)> onLineKept_;
};

}  // namespace engine
