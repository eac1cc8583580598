// The script interpreter and the engine's own steps.
#include "engine/automation/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

// Returns a view into the caller's text, not a copy. Dropping '\r' as well as blanks lets a script
// with CRLF line ends parse like one with plain newlines.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A quote only opens quoted text at the start of an argument: `"a b" c` gives two arguments, `a"b
// c"` splits at the blank into `a"b` and `c"`. Inside quotes a backslash takes the next character
// as it is, so `\"` puts a quote in the text. `""` gives an empty argument, which is why steps may
// meet one.
std::vector<std::string> SplitArgs(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) break;
        std::string arg;
        if (s[i] == '"') {
            ++i;
            while (i < s.size() && s[i] != '"') {
                if (s[i] == '\\' && i + 1 < s.size()) ++i;
                arg.push_back(s[i++]);
            }
            // With no closing quote, i ends one past the size here; the `<` and `>=` tests on i
            // allow for that.
            ++i;  // closing quote
        } else {
            while (i < s.size() && s[i] != ' ' && s[i] != '\t') arg.push_back(s[i++]);
        }
        out.push_back(std::move(arg));
    }
    return out;
}

// True only when the whole text is one finite number: "1.5s" fails because reading stops before
// the end, and "inf" or "nan", which from_chars accepts, fail at isfinite. A leading '+' or blank
// is refused too. After false, `out` may still hold the part that was read, so callers must not
// use it.
bool ParseDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// A number too large for int fails through `ec`, so a huge count is refused and not cut down.
bool ParseInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

ScriptRunner::ScriptRunner(ScriptHost& host, std::ostream& out) : host_(host), out_(out) { AddBuiltInSteps(); }

// A name already taken is replaced, and since the constructor adds the built-in steps first, a
// host can put its own in place of one of them.
void ScriptRunner::AddStep(const std::string& name, Step step, StepKind kind) {
    steps_[name] = Entry{std::move(step), kind};
}

// Because an unknown name counts as Play, it ends the opening that RunText collects; the error for
// it then comes from RunLines, after the start function has run.
StepKind ScriptRunner::KindOf(const std::string& name) const {
    auto it = steps_.find(name);
    return it == steps_.end() ? StepKind::Play : it->second.kind;
}

// `frames` is written only on success. At the default step of 1/60 s, "1.5" gives 90 frames and
// "0.005" rounds to 0, so steps that need a frame raise the result to 1 themselves.
bool ScriptRunner::ParseFrames(const std::string& text, long& frames) const {
    if (!text.empty() && text.back() == 'f') {
        int n = 0;
        // A lone "f" leaves an empty text here, which ParseInt refuses.
        if (!ParseInt(text.substr(0, text.size() - 1), n) || n < 0) return false;
        frames = n;
        return true;
    }
    double seconds = 0;
    if (!ParseDouble(text, seconds) || seconds < 0) return false;
    const double count = seconds / static_cast<double>(frameStep_);
    // The limit also keeps the value within the range of `long` where that is 32 bits, so lround
    // below has a defined result. Written with `!`, the test refuses a count that is not a number
    // as well.
    if (!(count < 1e9)) return false;  // a step of days or a wait of centuries is a typing error
    frames = std::lround(count);
    return true;
}

std::string ScriptRunner::ShotPath(const std::string& path) const {
    std::filesystem::path p(path);
    if (shotFolder_.empty() || p.is_absolute()) return path;
    return (std::filesystem::path(shotFolder_) / p).string();
}

// Splits the text into the lines that do something. Words are not checked against the known steps
// here; RunLines does that when it reaches each line, so the steps before a misspelt one have
// already run.
std::vector<ScriptLine> ScriptRunner::Parse(std::string_view text) {
    std::vector<ScriptLine> lines;
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Counted before blank and comment lines are skipped, so the numbers in error messages
        // match the file.
        ++number;
        // One past the size ends the loop after a last line without a newline. Text that ends in a
        // newline gets one more, empty pass, which is skipped below.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        std::string_view t = Trim(raw);
        // '#' starts a comment only as the first character of a line; later in the line it is part
        // of an argument.
        if (t.empty() || t.front() == '#') continue;
        ScriptLine line;
        line.number = number;
        line.text = std::string(t);
        size_t sp = t.find_first_of(" \t");
        line.step = std::string(t.substr(0, sp));
        if (sp != std::string_view::npos) {
            // `rest` keeps quotes and backslashes as written, for steps that want the raw text;
            // `args` has them resolved.
            line.rest = std::string(Trim(t.substr(sp)));
            line.args = SplitArgs(line.rest);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

ScriptResult ScriptRunner::Fail(int code, const ScriptLine& line, const std::string& why) {
    return {code, "script line " + std::to_string(line.number) + " (" + line.text + "): " + why};
}

// With a start function set, the script runs in two parts with the start between them; without
// one, `opening` stays 0 and all lines run in one go.
ScriptResult ScriptRunner::RunText(std::string_view text) {
    const std::vector<ScriptLine> lines = Parse(text);
    size_t opening = 0;
    if (start_) {
        while (opening < lines.size() && KindOf(lines[opening].step) == StepKind::Setting) ++opening;
        ScriptResult r = RunLines(lines, 0, opening);
        // A failing setting returns with start_ still in place and not called.
        if (r.exitCode != 0) return r;
        std::function<void()> start = std::move(start_);
        // Cleared before the call, so a start function that runs a script on this same runner does
        // not start again. The explicit nullptr is needed because a moved-from std::function has
        // no specified content.
        start_ = nullptr;
        start();
    }
    return RunLines(lines, opening, lines.size());
}

// Counts nesting from the `until` at `at`: for until, until, end, end the depth goes 1, 2, 1, 0,
// and the last index is returned.
size_t ScriptRunner::BlockEnd(const std::vector<ScriptLine>& lines, size_t at) {
    int depth = 0;
    for (size_t i = at; i < lines.size(); ++i) {
        if (lines[i].step == "until") ++depth;
        else if (lines[i].step == "end" && --depth == 0) return i;
    }
    return lines.size();
}

// Stops at the first result with a nonzero exit code and hands it up unchanged, through enclosing
// `until` blocks too.
ScriptResult ScriptRunner::RunLines(const std::vector<ScriptLine>& lines, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
        const ScriptLine& line = lines[i];
        // The `until` branch jumps past its own `end`, so one met here closes nothing.
        if (line.step == "end") return Fail(2, line, "'end' without 'until'");
        if (line.step == "until") {
            int passes = kDefaultUntilPasses;
            if (line.args.empty() || line.args.size() > 2 ||
                (line.args.size() == 2 && (!ParseInt(line.args[1], passes) || passes < 1)))
                return Fail(2, line, "usage: until NAME [PASSES] ... end");
            const size_t close = BlockEnd(lines, i);
            // BlockEnd's lines.size() for a missing `end` is never below this range's end, so this
            // test catches it.
            if (close >= end) return Fail(2, line, "'until' without its 'end'");
            // The object is looked for before each pass, so a block whose object is already shown
            // does not run at all; running out of passes is a failed check, like a failed expect.
            int pass = 0;
            for (; !host_.ScreenPointOf(line.args[0]); ++pass) {
                // Tested after the lookup: with 3 passes the body runs at most three times, and
                // the object is looked for a fourth time before the check fails.
                if (pass == passes)
                    return Fail(1, line, "'" + line.args[0] + "' not shown after " + std::to_string(passes) + " passes");
                ScriptResult r = RunLines(lines, i + 1, close);
                if (r.exitCode != 0) return r;
            }
            // The loop's ++i then steps over the `end` line.
            i = close;
            continue;
        }
        auto it = steps_.find(line.step);
        if (it == steps_.end()) return Fail(2, line, "unknown step '" + line.step + "'");
        // The copy also keeps the running function alive if the step replaces its own entry
        // through AddStep.
        Entry entry = it->second;  // a step may add steps
        ScriptResult r = entry.step(*this, line);
        if (r.exitCode != 0) return r;
        // Lines inside an `until` block are reported on each pass they run, so a listener gets
        // them as often as they took effect; the `until` and `end` lines themselves are not
        // reported.
        if (entry.kind != StepKind::Play && onLineKept_) onLineKept_(line);
    }
    return {};
}

ScriptResult ScriptRunner::RunFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {2, "cannot read script file '" + path + "'"};
    std::stringstream ss;
    ss << in.rdbuf();
    return RunText(ss.str());
}

void ScriptRunner::Wait(double seconds) { WaitFrames(std::lround(seconds / static_cast<double>(frameStep_))); }

// isDown and the position stay as they are, so waiting between a press and a release keeps the
// pointer held. A count of zero or less runs no frame.
void ScriptRunner::WaitFrames(long frames) {
    for (long i = 0; i < frames; ++i) {
        PointerState& p = host_.engine().pointer();
        // The per-frame flags must be cleared before each frame, or the press left set by Press
        // would be seen again.
        p.pressedThisFrame = p.releasedThisFrame = p.movedThisFrame = false;
        host_.Frame(frameStep_);
    }
}

void ScriptRunner::Press(Vec2 at) {
    PointerState& p = host_.engine().pointer();
    // Must come before the new position is stored, since it compares with the old one.
    p.movedThisFrame = p.position != at;
    p.position = at;
    p.isDown = true;
    p.pressedThisFrame = true;
    p.releasedThisFrame = false;
    host_.Frame(frameStep_);
}

// Leaves isDown alone, so the same code serves a held drag and a hover.
void ScriptRunner::MoveTo(Vec2 at) {
    PointerState& p = host_.engine().pointer();
    p.movedThisFrame = p.position != at;
    p.position = at;
    p.pressedThisFrame = p.releasedThisFrame = false;
    host_.Frame(frameStep_);
}

// Going from x = 0 to x = 100 over 4 frames visits 25, 50, 75 and 100. With 0 frames the pointer
// does not move at all.
void ScriptRunner::Glide(Vec2 to, long frames) {
    // Taken once, because MoveTo changes the pointer's position on each frame.
    const Vec2 from = host_.engine().pointer().position;
    for (long i = 1; i < frames; ++i) MoveTo(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    if (frames >= 1) MoveTo(to);
}

void ScriptRunner::Release(Vec2 at) {
    PointerState& p = host_.engine().pointer();
    p.movedThisFrame = p.position != at;
    p.position = at;
    p.isDown = false;
    p.pressedThisFrame = false;
    p.releasedThisFrame = true;
    host_.Frame(frameStep_);
    // Cleared after the frame, so a frame that the host runs next on its own does not see the
    // release twice.
    p.releasedThisFrame = p.movedThisFrame = false;
}

// Takes two frames, one that sees the press and one that sees the release.
void ScriptRunner::Tap(Vec2 point) {
    Press(point);
    Release(point);
}

// The press and the release add a frame each: 0.3 s at 1/60 s a frame is 18 frames of movement and
// 20 in all.
void ScriptRunner::Drag(Vec2 from, Vec2 to, double seconds) {
    Press(from);
    Glide(to, std::max(1L, std::lround(seconds / static_cast<double>(frameStep_))));
    Release(to);
}

// Text with a comma whose halves are not both numbers is still tried as an object name. `error` is
// written only when nothing is found.
std::optional<Vec2> ScriptRunner::ResolvePoint(const std::string& arg, std::string& error) {
    auto comma = arg.find(',');
    if (comma != std::string::npos) {
        double x = 0, y = 0;
        if (ParseDouble(arg.substr(0, comma), x) && ParseDouble(arg.substr(comma + 1), y))
            return Vec2{static_cast<float>(x), static_cast<float>(y)};
    }
    if (auto p = host_.ScreenPointOf(arg)) return p;
    error = "object '" + arg + "' not found";
    return std::nullopt;
}

// `until` and `end` are not in this table, because RunLines handles them before it looks a step
// up.
void ScriptRunner::AddBuiltInSteps() {
    AddStep("wait", [](ScriptRunner& r, const ScriptLine& line) -> ScriptResult {
        long frames = 0;
        if (line.args.size() != 1 || !r.ParseFrames(line.args[0], frames))
            return Fail(2, line, "usage: wait SECONDS|FRAMESf");
        r.WaitFrames(frames);
        return {};
    });
    // The real step of the frames that follow: a recording of the window gives each frame its measured step.
    AddStep("step", [](ScriptRunner& r, const ScriptLine& line) -> ScriptResult {
        double s = 0;
        // Zero must be refused because durations are divided by the step. A new step changes what
        // later durations in seconds mean: at 0.05, `wait 1` is 20 frames, while `wait 12f` stays
        // 12.
        if (line.args.size() != 1 || !ParseDouble(line.args[0], s) || s <= 0 || s > 60)
            return Fail(2, line, "usage: step SECONDS (above 0, at most 60)");
        r.SetFrameStep(static_cast<float>(s));
        return {};
    });
    AddStep("seed", [](ScriptRunner&, const ScriptLine& line) -> ScriptResult {
        // The argument may only be touched when there is one; the size test below comes first for
        // the same reason.
        const char* end = line.args.empty() ? nullptr : line.args[0].data() + line.args[0].size();
        uint64_t seed = 0;
        if (line.args.size() != 1 || std::from_chars(line.args[0].data(), end, seed).ptr != end || line.args[0].empty())
            return Fail(2, line, "usage: seed N (a whole number)");
        Random::Global().Seed(seed);
        return {};
    }, StepKind::Setting);
    AddStep("tap", [](ScriptRunner& r, const ScriptLine& line) -> ScriptResult {
        if (line.args.size() != 1) return Fail(2, line, "usage: tap NAME|X,Y");
        std::string err;
        auto p = r.ResolvePoint(line.args[0], err);
        if (!p) return Fail(2, line, err);
        r.Tap(*p);
        return {};
    });
    // Waits, frame by frame, until one of the names (NAME or NAME|NAME...) can be pressed: a script plays at
    // the pace of the game instead of guessing how long an animation takes.
    AddStep("wait-for", [](ScriptRunner& r, const ScriptLine& line) -> ScriptResult {
        double seconds = kDefaultWaitForSeconds;
        if (line.args.empty() || line.args.size() > 2 || line.args[0].empty() ||
            (line.args.size() == 2 && (!ParseDouble(line.args[1], seconds) || seconds < 0)))
            return Fail(2, line, "usage: wait-for NAME[|NAME...] [SECONDS]");
        std::vector<std::string> names;
        for (size_t from = 0;;) {
            const size_t bar = line.args[0].find('|', from);
            // After the last bar, `bar` is npos and the length comes out huge; substr cuts it at
            // the end of the text.
            names.push_back(line.args[0].substr(from, bar - from));
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
        const long frames = std::lround(seconds / static_cast<double>(r.FrameStep()));
        for (long waited = 0;; ++waited) {
            for (const std::string& name : names)
                if (r.host().IsPressable(name)) return {};
            // Tested after looking and before waiting, so a time of 0 looks once without running a
            // frame.
            if (waited == frames) break;
            r.WaitFrames(1);
        }
        std::string within = line.args.size() == 2 ? line.args[1] : std::to_string(static_cast<int>(kDefaultWaitForSeconds));
        // Code 1, since the script is well formed and the game did not get there in time.
        return Fail(1, line, "'" + line.args[0] + "' not pressable within " + within + " s");
    });
    // For scripts that do not know which screen they are on (random play): a name that is not shown is
    // no error, and nothing is tapped.
    AddStep("tap-if", [](ScriptRunner& r, const ScriptLine& line) -> ScriptResult {
        if (line.args.size() != 1) return Fail(2, line, "usage: tap-if NAME");
        // Asks the host directly and not through ResolvePoint, so "X,Y" is taken as a name here
        // and not as a point.
        if (auto p = r.host().ScreenPointOf(line.args[0])) r.Tap(*p);
        return {};
    });
    // drag-if: as tap-if, for random play that does not know what the board holds: nothing happens unless
    // both ends are shown.
    for (const bool onlyIfShown : {false, true}) {
        const std::string name = onlyIfShown ? "drag-if" : "drag";
        // Captures by value, because the step runs long after this loop's variables are gone.
        AddStep(name, [onlyIfShown, name](ScriptRunner& r, const ScriptLine& line) -> ScriptResult {
            const std::string usage = "usage: " + name + " FROM TO [SECONDS|FRAMESf]";
            if (line.args.size() != 2 && line.args.size() != 3) return Fail(2, line, usage);
            long frames = std::max(1L, std::lround(0.3 / static_cast<double>(r.FrameStep())));
            if (line.args.size() == 3 && !r.ParseFrames(line.args[2], frames)) return Fail(2, line, usage);
            std::string err;
            auto a = r.ResolvePoint(line.args[0], err);
            // The second end is looked up only when the first was found, so `err` names the first
            // one missing. Both are fixed before the press; an object that moves during the drag
            // is not followed.
            auto b = a ? r.ResolvePoint(line.args[1], err) : std::nullopt;
            if (!b) return onlyIfShown ? ScriptResult{} : Fail(2, line, err);
            r.Press(*a);
            // Even with `0f` one frame of movement runs, so the game sees the held pointer at the
            // target before the release.
            r.Glide(*b, std::max(1L, frames));
            r.Release(*b);
            return {};
        });
    }
    // A drag taken apart, so a screenshot can catch it half-way: press A, move B [SECONDS], release.
    AddStep("press", [](ScriptRunner& r, const ScriptLine& line) -> ScriptResult {
        if (line.args.size() != 1) return Fail(2, line, "usage: press NAME|X,Y");
        std::string err;
        auto p = r.ResolvePoint(line.args[0], err);
        if (!p) return Fail(2, line, err);
        // The pointer stays down after this step, which is the state `move` and `release` ask for.
        r.Press(*p);
        return {};
    });
    // move (held) and hover (not held, a mouse over the screen): to the point over the duration, a frame
    // at a time, 0.3 s when not given.
    for (const bool held : {true, false}) {
        const std::string name = held ? "move" : "hover";
        AddStep(name, [held, name](ScriptRunner& r, const ScriptLine& line) -> ScriptResult {
            const std::string usage = "usage: " + name + " NAME|X,Y [SECONDS|FRAMESf]";
            if (line.args.size() != 1 && line.args.size() != 2) return Fail(2, line, usage);
            // Glide does not touch isDown, so without this test a `move` with no press would
            // silently act as a hover.
            if (r.host().engine().pointer().isDown != held)
                return Fail(2, line, held ? "move needs a press first" : "hover is for a pointer that is up (use move)");
            long frames = std::lround(0.3 / static_cast<double>(r.FrameStep()));
            if (line.args.size() == 2 && !r.ParseFrames(line.args[1], frames)) return Fail(2, line, usage);
            std::string err;
            auto to = r.ResolvePoint(line.args[0], err);
            if (!to) return Fail(2, line, err);
            r.Glide(*to, std::max(1L, frames));
            return {};
        });
    }
    AddStep("release", [](ScriptRunner& r, const ScriptLine& line) -> ScriptResult {
        if (line.args.size() > 1) return Fail(2, line, "usage: release [NAME|X,Y]");
        if (!r.host().engine().pointer().isDown) return Fail(2, line, "release needs a press first");
        // Without an argument the pointer is released where it is.
        Vec2 at = r.host().engine().pointer().position;
        if (line.args.size() == 1) {
            std::string err;
            auto p = r.ResolvePoint(line.args[0], err);
            if (!p) return Fail(2, line, err);
            at = *p;
        }
        r.Release(at);
        return {};
    });
    AddStep("clock", [](ScriptRunner&, const ScriptLine& line) -> ScriptResult {
        if (line.args.size() != 1) return Fail(2, line, "usage: clock +SECONDS | clock -SECONDS | clock ISO-DATE-TIME");
        const std::string& a = line.args[0];
        if (!a.empty() && (a[0] == '+' || a[0] == '-')) {
            double s = 0;
            // The sign is cut off first because from_chars does not accept '+'; for "-90" the 90
            // is read here and negated below.
            if (!ParseDouble(a.substr(1), s)) return Fail(2, line, "bad number of seconds '" + a + "'");
            LocalClock::Global().Advance(a[0] == '+' ? s : -s);
            return {};
        }
        auto t = DateTime::ParseIso(a);
        if (!t) return Fail(2, line, "bad date-time '" + a + "'");
        LocalClock::Global().Set(*t);
        // As a Setting, a clock line at the top of a script runs before the start function, and
        // one later on is passed to the recorder.
        return {};
    }, StepKind::Setting);
    AddStep("shot", [](ScriptRunner& r, const ScriptLine& line) -> ScriptResult {
        if (line.args.size() != 1) return Fail(2, line, "usage: shot FILE.png");
        // Checked before any folder is made, so a run without rendering leaves none behind.
        if (!r.host().CanScreenshot()) return Fail(2, line, "screenshots need --render");
        const std::string path = r.ShotPath(line.args[0]);
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        std::error_code ec;
        // A bare file name with no shot folder has an empty parent, and there is nothing to
        // create. The error_code forms report failure through `ec` without throwing, so it can
        // become a script error.
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            std::filesystem::create_directories(folder, ec);
            if (ec) return Fail(2, line, "cannot make the folder '" + folder.string() + "': " + ec.message());
        }
        if (!r.host().Screenshot(path)) return Fail(2, line, "could not write '" + path + "'");
        r.out() << "shot " << path << "\n";
        return {};
    });
}

}  // namespace engine
