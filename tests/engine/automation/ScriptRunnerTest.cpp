// The script interpreter against a fake host: step parsing, pointer frames, clock and error exits.
#include "engine/automation/ScriptRunner.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// One frame as the runner handed it to the host: a copy of the pointer, so later frames can't
// change what a test checks afterwards.
struct FrameRecord {
    PointerState pointer;
    float dt = 0.f;
};

// Drives a real Engine but stands in for screen and scene. An entry in objects makes a name shown
// at that point and a missing entry means not shown, so a test can make an object appear halfway
// through a script.
class FakeHost : public ScriptHost {
public:
    Engine e;
    std::vector<FrameRecord> frames;
    std::map<std::string, Vec2> objects;
    bool canShoot = false;
    std::vector<std::string> shots;

    Engine& engine() override { return e; }
    // The record is taken before Tick, so it holds the pointer just as the runner left it, and a
    // component updating in that tick already finds its own frame counted in frames.
    void Frame(float dt) override {
        frames.push_back({e.pointer(), dt});
        e.Tick(dt);
    }
    // False unless a test sets canShoot, which is what makes the "shot a.png" error case fail.
    bool CanScreenshot() const override { return canShoot; }
    bool Screenshot(const std::string& path) override {
        shots.push_back(path);
        return true;
    }
    // Names shown but not taking presses (a disabled button).
    std::set<std::string> disabled;
    // The && tests whether a point exists, not its value, so an object at 0,0 still counts as
    // shown.
    bool IsPressable(std::string_view name) override {
        return ScreenPointOf(name) && !disabled.count(std::string(name));
    }
    std::optional<Vec2> ScreenPointOf(std::string_view name) override {
        auto it = objects.find(std::string(name));
        if (it == objects.end()) return std::nullopt;
        return it->second;
    }
};

// Members are built in the order they are declared, so host and out must stay above runner, whose
// constructor takes both.
struct ScriptRunnerTest : ::testing::Test {
    FakeHost host;
    std::ostringstream out;
    ScriptRunner runner{host, out};
};

TEST_F(ScriptRunnerTest, ParseSkipsBlanksAndCommentsAndKeepsQuotedArguments) {
    auto lines = ScriptRunner::Parse("# setup\n\n  wait 1.5  \nexpect-log \"Popup Map is showing\"\r\ntap 10,20");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].step, "wait");
    EXPECT_EQ(lines[0].args, std::vector<std::string>{"1.5"});
    // The quotes go and the spaces inside them stay, giving one argument. The carriage return
    // before the newline must not end up in it.
    EXPECT_EQ(lines[1].args, std::vector<std::string>{"Popup Map is showing"});
    EXPECT_EQ(lines[2].rest, "10,20");
}

TEST_F(ScriptRunnerTest, WaitStepsWholeFramesOfGameTime) {
    auto r = runner.RunText("wait 1.5\n");
    EXPECT_EQ(r.exitCode, 0);
    // 1.5 s at the default 60 frames a second is 90 frames.
    EXPECT_EQ(host.frames.size(), 90u);
    EXPECT_NEAR(host.e.time().time, 1.5, 1e-4);
}

TEST_F(ScriptRunnerTest, TapPressesThenReleasesAtTheObjectsPoint) {
    host.objects["btnCreateFood"] = {100.f, 200.f};
    ASSERT_EQ(runner.RunText("tap btnCreateFood").exitCode, 0);
    // A tap is two frames, since press and release are each flagged for a single frame and must
    // not share one.
    ASSERT_EQ(host.frames.size(), 2u);
    EXPECT_TRUE(host.frames[0].pointer.pressedThisFrame);
    EXPECT_TRUE(host.frames[0].pointer.isDown);
    EXPECT_EQ(host.frames[0].pointer.position, (Vec2{100.f, 200.f}));
    EXPECT_TRUE(host.frames[1].pointer.releasedThisFrame);
    EXPECT_FALSE(host.frames[1].pointer.isDown);
    // The release repeats the press position, so it must not be reported as a movement.
    EXPECT_FALSE(host.frames[1].pointer.movedThisFrame);
}

TEST_F(ScriptRunnerTest, TapIfTapsAShownObjectAndPassesOverAMissingOne) {
    host.objects["btnHome"] = {50.f, 60.f};
    ASSERT_EQ(runner.RunText("tap-if btnRetry\ntap-if btnHome").exitCode, 0);
    ASSERT_EQ(host.frames.size(), 2u) << "only the shown object is tapped";
    EXPECT_EQ(host.frames[0].pointer.position, (Vec2{50.f, 60.f}));
    // A missing object is passed over, but a missing argument is still a usage error with code 2.
    EXPECT_EQ(runner.RunText("tap-if").exitCode, 2);
}

TEST_F(ScriptRunnerTest, WaitForStepsFramesUntilOneOfTheNamesCanBePressed) {
    // btnReady is shown but disabled until the 30th frame; btnConfirm never comes.
    host.objects["btnReady"] = {1.f, 1.f};
    host.disabled.insert("btnReady");
    int frames = 0;
    // Ticked straight on the engine rather than through host.Frame, and before the enabler exists,
    // so neither host.frames nor the enabler's counter sees it.
    host.e.Tick(0.f);
    // Changes the host from inside a tick, as game code would, while the runner is in the middle
    // of its wait-for step.
    struct Enabler : Component {
        FakeHost* host = nullptr;
        int* frames = nullptr;
        void Update() override {
            if (++*frames == 30) host->disabled.clear();
        }
    };
    auto* enabler = host.e.CreateGameObject("enabler")->AddComponent<Enabler>();
    enabler->host = &host;
    enabler->frames = &frames;
    auto r = runner.RunText("wait-for btnConfirm|btnReady 5\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    // The 30th update clears the disabled set and the check after that frame succeeds, well short
    // of the 300 frames that 5 s would allow.
    EXPECT_EQ(host.frames.size(), 30u) << "it stops at the first frame the button takes a press";

    // Already pressable: no frame at all. Never pressable: a failed check after the time given.
    EXPECT_EQ(runner.RunText("wait-for btnReady").exitCode, 0);
    EXPECT_EQ(host.frames.size(), 30u);
    auto late = runner.RunText("wait-for btnConfirm 0.5");
    // Code 1 means a check that did not come true, while code 2 is kept for scripts that are wrong
    // or can't go on.
    EXPECT_EQ(late.exitCode, 1);
    EXPECT_NE(late.message.find("'btnConfirm' not pressable within 0.5 s"), std::string::npos) << late.message;
    // 0.5 s is 30 more frames on top of the 30 already recorded.
    EXPECT_EQ(host.frames.size(), 60u);
    EXPECT_EQ(runner.RunText("wait-for").exitCode, 2);
    // The last argument has to be a number of seconds when it is given, so "soon" is refused
    // rather than taken as another name.
    EXPECT_EQ(runner.RunText("wait-for a soon").exitCode, 2);
}

TEST_F(ScriptRunnerTest, DragMovesEveryFrameOverItsDurationAndEndsOnTheTarget) {
    host.objects["food@0"] = {0.f, 0.f};
    ASSERT_EQ(runner.RunText("drag food@0 300,0 0.1").exitCode, 0);
    // press, 6 moves (0.1 s at 60 Hz), release
    ASSERT_EQ(host.frames.size(), 8u);
    for (size_t i = 1; i <= 6; ++i) EXPECT_TRUE(host.frames[i].pointer.movedThisFrame) << i;
    // Frame 0 is the press, so frame 6 is the last move. The pointer has to be on the target
    // before frame 7 releases it, or the drop would land short.
    EXPECT_FLOAT_EQ(host.frames[6].pointer.position.x, 300.f);
    EXPECT_TRUE(host.frames[7].pointer.releasedThisFrame);

    // drag-if: nothing at all unless both ends are shown, else a drag.
    EXPECT_EQ(runner.RunText("drag-if food@0 food@9\ndrag-if food@9 food@0").exitCode, 0);
    // The first line lacks its target and the second its source. Neither may leave a stray press
    // behind, so the count stays at 8.
    EXPECT_EQ(host.frames.size(), 8u);
    EXPECT_EQ(runner.RunText("drag-if food@0 1,1 2f").exitCode, 0);
    // With 2f the drag is a press, 2 moves and a release: 8 + 4 = 12 frames.
    ASSERT_EQ(host.frames.size(), 12u);
    EXPECT_EQ(host.frames[11].pointer.position, (Vec2{1.f, 1.f}));
    EXPECT_EQ(runner.RunText("drag-if food@0").exitCode, 2);
}

TEST_F(ScriptRunnerTest, PressMoveReleaseIsADragInParts) {
    host.objects["food@0"] = {0.f, 0.f};
    ASSERT_EQ(runner.RunText("press food@0\nmove 120,0 0.05\nwait 0.1\nrelease").exitCode, 0);
    // press, 3 moves, 6 held frames, release
    ASSERT_EQ(host.frames.size(), 11u);
    EXPECT_TRUE(host.frames[0].pointer.pressedThisFrame);
    EXPECT_FLOAT_EQ(host.frames[3].pointer.position.x, 120.f);
    // Frames 4 to 9 are the wait. Waiting leaves the button held and the pointer still, which is
    // how a script holds a drag in place.
    for (size_t i = 4; i < 10; ++i) {
        EXPECT_TRUE(host.frames[i].pointer.isDown) << i;
        EXPECT_FALSE(host.frames[i].pointer.movedThisFrame) << i;
    }
    EXPECT_TRUE(host.frames[10].pointer.releasedThisFrame);
    EXPECT_FLOAT_EQ(host.frames[10].pointer.position.x, 120.f);
    // The pointer is up again after the release, so both move and release have nothing to act on
    // and are errors.
    EXPECT_EQ(runner.RunText("move 1,1").exitCode, 2);
    EXPECT_EQ(runner.RunText("release").exitCode, 2);
}

TEST_F(ScriptRunnerTest, StepSetsTheRealStepOfTheFramesThatFollowAndDurationsCanCountFrames) {
    ASSERT_EQ(runner.RunText("step 0.025\nwait 4f\nwait 0.1\npress 1,1\nmove 5,5 2f\nrelease 9,9\ndrag 0,0 8,8 3f").exitCode,
              0);
    // 4 + 4 (0.1 s of 0.025 s frames) waits, press, 2 moves, release, then press, 3 moves, release
    ASSERT_EQ(host.frames.size(), 17u);
    // Compared exactly: the step must reach the host unchanged, from the first frame on.
    for (const FrameRecord& f : host.frames) EXPECT_EQ(f.dt, 0.025f);
    // Frames 0 to 7 are the waits and 8 is the press at 1,1, so frame 9 is the first of two moves
    // towards 5,5 and lies halfway, at 3,3.
    EXPECT_EQ(host.frames[9].pointer.position, (Vec2{3.f, 3.f}));
    EXPECT_EQ(host.frames[10].pointer.position, (Vec2{5.f, 5.f}));
    // A release at a point: the pointer ends there in its release frame.
    EXPECT_TRUE(host.frames[11].pointer.releasedThisFrame);
    EXPECT_TRUE(host.frames[11].pointer.movedThisFrame);
    EXPECT_EQ(host.frames[11].pointer.position, (Vec2{9.f, 9.f}));
    // Frame 12 presses for the drag and 13 to 15 move, so the third move is already on the target
    // and frame 16 only releases.
    EXPECT_EQ(host.frames[15].pointer.position, (Vec2{8.f, 8.f}));
    EXPECT_EQ(runner.FrameStep(), 0.025f) << "the step stays for later scripts of the runner";
}

TEST_F(ScriptRunnerTest, HoverMovesAPointerThatIsUpAndLandsOnItsPointExactly) {
    // Thirds of an awkward distance: the last frame must still be the point itself, not a sum of steps.
    ASSERT_EQ(runner.RunText("hover 0.1,0.7 1f\nhover 100.3,-7.9 3f").exitCode, 0);
    ASSERT_EQ(host.frames.size(), 4u);
    for (const FrameRecord& f : host.frames) {
        EXPECT_FALSE(f.pointer.isDown);
        EXPECT_FALSE(f.pointer.pressedThisFrame || f.pointer.releasedThisFrame);
        EXPECT_TRUE(f.pointer.movedThisFrame);
    }
    // An exact comparison on purpose: adding up three rounded thirds could miss the point by a
    // last digit.
    EXPECT_EQ(host.frames[3].pointer.position, (Vec2{100.3f, -7.9f}));
    auto held = runner.RunText("press 1,1\nhover 2,2");
    EXPECT_EQ(held.exitCode, 2);
    EXPECT_NE(held.message.find("hover is for a pointer that is up"), std::string::npos) << held.message;
}

TEST_F(ScriptRunnerTest, TheOpeningRunsBeforeTheStartAndKeptLinesAreHeardInOrder) {
    std::vector<std::string> seen;
    // The step notes itself when it runs and the line callback notes it again, so the list in want
    // shows that a line is kept only after its step has run.
    runner.AddStep("set", [&](ScriptRunner&, const ScriptLine& l) -> ScriptResult {
        seen.push_back("set " + l.rest);
        return {};
    }, StepKind::Setting);
    runner.AddStep("act", [&](ScriptRunner&, const ScriptLine&) -> ScriptResult {
        seen.push_back("act");
        return {};
    }, StepKind::Direct);
    runner.SetOnLineKept([&](const ScriptLine& l) { seen.push_back("kept " + l.text); });
    // The frame count in the text proves the start comes before the first wait has stepped
    // anything: it must read 0.
    runner.SetStart([&] { seen.push_back("start at frame " + std::to_string(host.frames.size())); });

    ASSERT_EQ(runner.RunText("# opening\nset 1\nseed 77\n\nset 2\nwait 1f\nset 3\nact\nwait 1f\n").exitCode, 0);
    const std::vector<std::string> want{"set 1", "kept set 1", "kept seed 77", "set 2", "kept set 2", "start at frame 0",
                                        "set 3", "kept set 3", "act", "kept act"};
    EXPECT_EQ(seen, want) << "waits are frames, not kept lines; a Setting after the first frame is no opening";
    // The seed line has to reach the global generator too, not just the callback.
    EXPECT_EQ(Random::Global().LastSeed(), 77u);

    // The start runs once per SetStart: a later script of the same runner does not start again.
    seen.clear();
    ASSERT_EQ(runner.RunText("set 4").exitCode, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"set 4", "kept set 4"}));

    // A failing opening never starts; a script of opening lines only starts at its end; a failed line is not kept.
    ScriptRunner other(host, out);
    bool started = false;
    other.SetOnLineKept([&](const ScriptLine& l) { seen.push_back("kept " + l.text); });
    other.SetStart([&] { started = true; });
    seen.clear();
    // "seed x" fails while still in the opening, so neither the start nor the wait after it runs.
    EXPECT_EQ(other.RunText("seed 5\nseed x\nwait 1").exitCode, 2);
    EXPECT_FALSE(started);
    EXPECT_EQ(seen, (std::vector<std::string>{"kept seed 5"}));
    // The same runner again: the failed script did not use up its start, so this one still
    // triggers it at its end.
    EXPECT_EQ(other.RunText("seed 6").exitCode, 0);
    EXPECT_TRUE(started);
    // The generator is shared by the whole process, so it is left on a fixed seed for whatever
    // test runs next.
    Random::Global().Seed(1);
}

TEST_F(ScriptRunnerTest, ClockSetsAndMovesTheLocalClock) {
    // The first line sets an absolute time and the second adds seconds: 86400 is one day, so 1
    // January 00:01 becomes 2 January 00:01.
    ASSERT_EQ(runner.RunText("clock 2027-01-01T00:01:00\nclock +86400").exitCode, 0);
    DateTime now = LocalClock::Global().Now();
    EXPECT_EQ(now.Year(), 2027);
    EXPECT_EQ(now.Day(), 2);
    EXPECT_EQ(now.Minute(), 1);
}

TEST_F(ScriptRunnerTest, ErrorsStopWithExitCodeTwoAndSayWhy) {
    struct Case {
        const char* script;
        const char* says;
    };
    // Each script must end with code 2 and a message naming its own mistake. Frame counts have to
    // be whole and not negative, which is why 2.5f and -1f are refused.
    const Case cases[] = {
        {"jump 3", "unknown step 'jump'"},
        {"tap nobody", "object 'nobody' not found"},
        {"wait soon", "usage: wait"},
        {"clock tomorrow", "bad date-time"},
        {"shot a.png", "screenshots need --render"},
        {"drag a", "usage: drag"},
        {"until\nend", "usage: until"},
        {"until x 0\nend", "usage: until"},
        {"until x\nwait 1", "'until' without its 'end'"},
        {"end", "'end' without 'until'"},
        {"step 0", "usage: step"},
        {"step 61", "usage: step"},
        {"wait 2.5f", "usage: wait"},
        {"wait -1f", "usage: wait"},
        {"seed -1", "usage: seed"},
        {"hover 1,1 soon", "usage: hover"},
        {"release 1,1 2,2", "usage: release"},
    };
    // One runner takes all the cases in turn, so an error in one script must not leak into the
    // next.
    for (const Case& c : cases) {
        auto r = runner.RunText(std::string("wait 0\n") + c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("line 2"), std::string::npos) << r.message;
    }
}

TEST_F(ScriptRunnerTest, StepsAfterAFailureDoNotRunAndAddedStepsWork) {
    int custom = 0;
    runner.AddStep("count", [&](ScriptRunner&, const ScriptLine&) -> ScriptResult {
        ++custom;
        return {};
    });
    host.canShoot = true;
    auto r = runner.RunText("count\nshot out.png\nnope\ncount");
    EXPECT_EQ(r.exitCode, 2);
    // Only the count before the unknown step ran; the one after it was never reached.
    EXPECT_EQ(custom, 1);
    EXPECT_EQ(host.shots, std::vector<std::string>{"out.png"});
}

TEST_F(ScriptRunnerTest, UntilRepeatsItsBlockUntilTheObjectIsShown) {
    // The block's own step makes the object appear on its third pass; the lines after the block run once.
    int passes = 0, after = 0;
    runner.AddStep("pass", [&](ScriptRunner&, const ScriptLine&) -> ScriptResult {
        // The object appears in the middle of the third pass, before that pass has reached its
        // wait.
        if (++passes == 3) host.objects["btnConfirm"] = {1.f, 1.f};
        return {};
    });
    runner.AddStep("after", [&](ScriptRunner&, const ScriptLine&) -> ScriptResult {
        ++after;
        return {};
    });
    auto r = runner.RunText("until btnConfirm\n  pass\n  wait 0.5\nend\nafter\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(after, 1);
    // Three passes of 0.5 s. The condition is looked at between passes, not inside one, so the
    // third wait still runs; stopping at once would give 1.0.
    EXPECT_NEAR(host.e.time().time, 1.5, 1e-4);

    // Already shown: the block does not run at all.
    EXPECT_EQ(runner.RunText("until btnConfirm\npass\nend\n").exitCode, 0);
    EXPECT_EQ(passes, 3);
}

TEST_F(ScriptRunnerTest, UntilGivesUpAfterItsPassesAndNestedBlocksCloseInOrder) {
    int inner = 0;
    runner.AddStep("inner", [&](ScriptRunner&, const ScriptLine&) -> ScriptResult {
        // b appears on the second inner pass, all within the first outer pass.
        if (++inner == 2) host.objects["b"] = {0.f, 0.f};
        return {};
    });
    // The inner block ends on its object; the outer one never sees its own and fails as a check.
    auto r = runner.RunText("until a 3\nuntil b\ninner\nend\nwait 0.1\nend\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("'a' not shown after 3 passes"), std::string::npos) << r.message;
    // Outer passes 2 and 3 find b already shown and skip the inner block, so the counter stays at
    // 2.
    EXPECT_EQ(inner, 2);

    // A failure inside a block stops the whole script.
    auto bad = runner.RunText("until a\ntap nobody\nend\n");
    // The code of the failing step comes through as it is, not turned into the 1 of an until that
    // gave up.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.message.find("object 'nobody' not found"), std::string::npos) << bad.message;
}

}  // namespace
