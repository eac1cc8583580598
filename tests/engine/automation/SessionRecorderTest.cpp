// The session recorder against the script runner that replays it: every frame comes back with its step
// and its pointer, the file is whole after every frame, and a file that cannot be written stops only the
// recording.
#include "engine/automation/SessionRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/ScriptHost.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/PointerFeed.h"
#include "tests/TestFolder.h"

using namespace engine;

namespace {

// What the game can see of one frame.
struct Seen {
    float dt;
    Vec2 position;
    bool down, pressed, released;
    // Compares member by member with no tolerance on dt, so a replayed step must come back as the
    // very same float.
    bool operator==(const Seen&) const = default;
};
// GoogleTest finds this by argument type and uses it to print a frame when a comparison fails. It
// must stay in the namespace of Seen to be found.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "dt " << s.dt << " at " << s.position.x << "," << s.position.y << (s.down ? " down" : " up")
        << (s.pressed ? " pressed" : "") << (s.released ? " released" : "");
}

// Watches the pointer in the pointer phase, as the game's UI does once the platform wrote it.
struct Watcher {
    std::vector<Seen> frames;
    std::vector<std::pair<size_t, std::string>> marks;  // frame count when a mark line ran
    // The hook keeps the address of this Watcher and of the engine, so the Watcher must not be
    // moved or destroyed while that engine still ticks.
    void Watch(Engine& e) {
        e.AddFrameHook(FramePhase::Pointer, [this, &e] {
            const PointerState& p = e.pointer();
            frames.push_back({e.time().unscaledDeltaTime, p.position, p.isDown, p.pressedThisFrame, p.releasedThisFrame});
        });
    }
};

// The least a replay needs. Recorded lines carry points such as "press 10,20", so no object ever
// has to be found by name.
class ReplayHost : public ScriptHost {
public:
    Engine e;
    Engine& engine() override { return e; }
    void Frame(float dt) override { e.Tick(dt); }
    bool CanScreenshot() const override { return false; }
    bool Screenshot(const std::string&) override { return false; }
    std::optional<Vec2> ScreenPointOf(std::string_view) override { return std::nullopt; }
};

// Read in binary so line ends arrive as written. A file that can't be opened gives an empty
// string.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class SessionRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir);
        // Recording and replay both work on the one clock of the process, so it is saved here and
        // put back in TearDown.
        savedClock = LocalClock::Global().Now();
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload doesn't throw, so a folder that can't be removed doesn't stop
        // the clock and seed from being restored.
        std::filesystem::remove_all(dir, ec);
        LocalClock::Global().Set(savedClock);
        Random::Global().Seed(1);
    }

    // Replays the file on a fresh engine; the `mark` lines note the frame they ran at.
    Watcher Replay(const std::filesystem::path& file, int* exitCode = nullptr) {
        ReplayHost host;
        Watcher w;
        w.Watch(host.e);
        std::ostringstream out;
        ScriptRunner runner(host, out);
        runner.AddStep("mark", [&w](ScriptRunner&, const ScriptLine& l) -> ScriptResult {
            // The size is the number of frames finished before the mark ran, so a mark ahead of
            // the first frame notes 0.
            w.marks.emplace_back(w.frames.size(), l.rest);
            return {};
        }, StepKind::Direct);
        ScriptResult r = runner.RunFile(file.string());
        if (exitCode) *exitCode = r.exitCode;
        // A failed replay prints the whole recording and still returns what was seen, so callers
        // must check the frame count themselves.
        EXPECT_EQ(r.exitCode, 0) << r.message << "\n" << ReadAll(file);
        return w;
    }

    std::filesystem::path dir = zorvaletest::TestFolder("session-recorder");
    std::filesystem::path file = dir / "session.script";
    DateTime savedClock = DateTime::MinValue();
};

TEST_F(SessionRecorderTest, AReplayRunsEveryFrameWithItsStepAndPointerAndTheLinesBetween) {
    Random::Global().Seed(4242);
    const DateTime start(2027, 3, 4, 5, 6, 7, 0, -210);
    LocalClock::Global().Set(start.AddTicks(1234567));  // a part of a second too
    Watcher original;
    DateTime endClock = DateTime::MinValue();
    {
        Engine e;
        SessionRecorder recorder(file.string());
        recorder.WriteLine("mark before-begin");  // part of what the opening states: dropped
        recorder.Begin(e, {"mark opening"});
        original.Watch(e);

        // A pointer as the platform's feed leaves it: a press or a release per frame at most, moves held
        // or not, idle runs, irregular steps (one beyond the engine's longest) and the standard one.
        std::mt19937 rng(7);
        // Draws from its own generator with a fixed seed: each run feeds the same input, and the
        // global generator that is being recorded is left alone.
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        PointerState& p = e.pointer();
        for (int frame = 0; frame < 600; ++frame) {
            // The three flags last one frame. The test plays the platform here, so it has to clear
            // them before each tick.
            p.pressedThisFrame = p.releasedThisFrame = p.movedThisFrame = false;
            const int what = pick(0, 9);
            // Fractions such as 0.37 and thirds have no short exact decimal form, so they test
            // that the numbers in the file read back as the same floats.
            const Vec2 at{static_cast<float>(pick(-40, 760)) + 0.37f * static_cast<float>(pick(0, 2)),
                          static_cast<float>(pick(0, 1280)) / 3.f};
            if (what == 0 && !p.isDown) {
                p.isDown = p.pressedThisFrame = true;
                p.position = at;
            } else if (what == 1 && p.isDown) {
                p.isDown = false;
                p.releasedThisFrame = true;
                // A draw of 0 while held or 1 while up falls through to the move below, so draws 0
                // to 4 give input and 5 to 9 leave the pointer idle.
                p.position = at;
            } else if (what <= 4) {
                // Must be worked out before the position is overwritten, or it would always be
                // false.
                p.movedThisFrame = !(p.position == at);
                p.position = at;
            }
            float dt = ScriptRunner::kFrameStep;
            // Between about 0.001 and 0.09 s on every third frame. Frame 300 is one of these, so
            // its long step has to be set after this line.
            if (frame % 3 == 0) dt = static_cast<float>(pick(1, 90)) / 997.f;
            if (frame == 300) dt = 2.5f;
            // Written before the tick, so in the file the mark stands ahead of the frame it names.
            if (frame % 97 == 0) recorder.WriteLine("mark " + std::to_string(frame));
            e.Tick(dt);
        }
        // Read before the extra tick below, which would move the clock past the last recorded
        // frame.
        endClock = LocalClock::Global().Now();
        recorder.Stop();
        e.Tick(0.5f);  // after Stop: not recorded
    }
    // The watcher is a hook of its own and also saw the tick after Stop: 600 + 1. That last frame
    // is dropped because the file must not have it.
    ASSERT_EQ(original.frames.size(), 601u);
    original.frames.pop_back();

    const std::string text = ReadAll(file);
    EXPECT_EQ(text.find("before-begin"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("seed 4242\n"), std::string::npos);
    EXPECT_NE(text.find("step 0.333333343\n"), std::string::npos) << "the engine's clamped step, as the game saw it";

    // Clock and seed are set to other values first, so the matches at the end can only come from
    // the file.
    LocalClock::Global().Set(DateTime(2001, 1, 1, 0, 0, 0));
    Random::Global().Seed(1);
    Watcher replay = Replay(file);
    ASSERT_EQ(replay.frames.size(), original.frames.size());
    for (size_t i = 0; i < replay.frames.size(); ++i) ASSERT_EQ(replay.frames[i], original.frames[i]) << "frame " << i;
    // The opening mark and the mark of frame 0 both run before any frame, so both expect a count
    // of 0.
    std::vector<std::pair<size_t, std::string>> wantMarks{{0, "opening"}};
    for (size_t frame = 0; frame < 600; frame += 97) wantMarks.emplace_back(frame, std::to_string(frame));
    EXPECT_EQ(replay.marks, wantMarks);
    EXPECT_EQ(Random::Global().LastSeed(), 4242u);
    EXPECT_EQ(LocalClock::Global().Now(), endClock) << "the replay starts at the recorded clock and moves it by the same steps";
}

TEST_F(SessionRecorderTest, TheFileReplaysUpToTheLastFrameRunAtAnyMoment) {
    // No destructor, no Stop: what is on disk after each frame is what a crash there would leave.
    Engine e;
    SessionRecorder recorder(file.string());
    recorder.Begin(e);
    PointerState& p = e.pointer();
    // The runs cross the points where the count gains a digit, 9 to 10 and 99 to 100, since the
    // line written over grows longer there.
    const std::vector<int> idleRuns{1, 9, 10, 11, 250};
    size_t frames = 0;
    for (int idle : idleRuns) {
        for (int i = 0; i < idle; ++i) {
            p.pressedThisFrame = p.releasedThisFrame = false;
            e.Tick(ScriptRunner::kFrameStep);
            ++frames;
            // Replaying after each idle tick checks that the file is a complete script at that
            // moment, with no half-written line at its end.
            Watcher w = Replay(file);
            ASSERT_EQ(w.frames.size(), frames) << ReadAll(file);
        }
        // Presses and releases take turns, so the fifth toggle, after the run of 250, is a press.
        p.isDown = !p.isDown;
        p.pressedThisFrame = p.isDown;
        p.releasedThisFrame = !p.isDown;
        p.position = {static_cast<float>(idle), 1.f};
        e.Tick(ScriptRunner::kFrameStep);
        ++frames;
    }
    const std::string text = ReadAll(file);
    EXPECT_NE(text.find("\nwait 250f\npress 250,1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("wait 249f"), std::string::npos) << "an idle run is one line, written over as it grows";
}

TEST_F(SessionRecorderTest, APointerFedByAnInputHookAddedAfterBeginIsRecordedAsTheGameSawIt) {
    Engine e;
    SessionRecorder recorder(file.string());
    recorder.Begin(e);
    PointerFeed feed;
    feed.Install(e);
    feed.Push(PointerFeed::Kind::Move, {5.f, 5.f});
    feed.Push(PointerFeed::Kind::Down, {10.f, 20.f});
    // The queued move and press reach the game in this one tick, so the recording must hold a
    // single press at 10,20 and no line for 5,5.
    e.Tick(ScriptRunner::kFrameStep);
    feed.Push(PointerFeed::Kind::Up, {30.f, 40.5f});
    e.Tick(ScriptRunner::kFrameStep);
    e.Tick(ScriptRunner::kFrameStep);
    const std::string text = ReadAll(file);
    EXPECT_NE(text.find("\npress 10,20\nrelease 30,40.5\nwait 1f\n"), std::string::npos) << text;
}

TEST_F(SessionRecorderTest, AFileThatCannotBeWrittenIsLoggedOnceAndTheSessionGoesOn) {
    struct Case {
        std::string path;
        const char* says;
    };
    // The first path fails when the file is opened. On Linux, /dev/full opens normally and refuses
    // the write, which covers the later failure.
    const Case cases[] = {
        {(dir / "no-such-folder" / "r.script").string(), "Cannot record the session"},
        {"/dev/full", "failed (write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        Engine e;
        SessionRecorder recorder(c.path);
        recorder.Begin(e, {"ads ready"});
        // Steps and pointer changes go on after the failure, giving the recorder many chances to
        // complain again; still just one error may be logged.
        for (int i = 0; i < 30; ++i) {
            e.pointer().pressedThisFrame = i == 3;
            e.pointer().isDown = i >= 3;
            e.Tick(ScriptRunner::kFrameStep);
        }
        recorder.WriteLine("clock +60");
        EXPECT_FALSE(recorder.Ok());
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_TRUE(log.ContainsError(c.says)) << (log.Errors().empty() ? "" : log.Errors()[0]);
        // The engine ran all 30 frames, so the failed recording did not hold up the session.
        EXPECT_EQ(e.time().frameCount, 30);
    }
}

}  // namespace
