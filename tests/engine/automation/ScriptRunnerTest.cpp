// The script interpreter against a fake host: step parsing, pointer frames, clock and error exits.
#include "engine/automation/ScriptRunner.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"

using namespace engine;

namespace {

struct FrameRecord {
    PointerState pointer;
};

class FakeHost : public ScriptHost {
public:
    Engine e;
    std::vector<FrameRecord> frames;
    std::map<std::string, Vec2> objects;
    bool canShoot = false;
    std::vector<std::string> shots;

    Engine& engine() override { return e; }
    void Frame(float dt) override {
        frames.push_back({e.pointer()});
        e.Tick(dt);
    }
    bool CanScreenshot() const override { return canShoot; }
    bool Screenshot(const std::string& path) override {
        shots.push_back(path);
        return true;
    }
    // Names shown but not taking presses (a disabled button).
    std::set<std::string> disabled;
    bool IsPressable(std::string_view name) override {
        return ScreenPointOf(name) && !disabled.count(std::string(name));
    }
    std::optional<Vec2> ScreenPointOf(std::string_view name) override {
        auto it = objects.find(std::string(name));
        if (it == objects.end()) return std::nullopt;
        return it->second;
    }
};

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
    EXPECT_EQ(lines[1].args, std::vector<std::string>{"Popup Map is showing"});
    EXPECT_EQ(lines[2].rest, "10,20");
}

TEST_F(ScriptRunnerTest, WaitStepsWholeFramesOfGameTime) {
    auto r = runner.RunText("wait 1.5\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(host.frames.size(), 90u);
    EXPECT_NEAR(host.e.time().time, 1.5, 1e-4);
}

TEST_F(ScriptRunnerTest, TapPressesThenReleasesAtTheObjectsPoint) {
    host.objects["btnCreateFood"] = {100.f, 200.f};
    ASSERT_EQ(runner.RunText("tap btnCreateFood").exitCode, 0);
    ASSERT_EQ(host.frames.size(), 2u);
    EXPECT_TRUE(host.frames[0].pointer.pressedThisFrame);
    EXPECT_TRUE(host.frames[0].pointer.isDown);
    EXPECT_EQ(host.frames[0].pointer.position, (Vec2{100.f, 200.f}));
    EXPECT_TRUE(host.frames[1].pointer.releasedThisFrame);
    EXPECT_FALSE(host.frames[1].pointer.isDown);
    EXPECT_FALSE(host.frames[1].pointer.movedThisFrame);
}

TEST_F(ScriptRunnerTest, TapIfTapsAShownObjectAndPassesOverAMissingOne) {
    host.objects["btnHome"] = {50.f, 60.f};
    ASSERT_EQ(runner.RunText("tap-if btnRetry\ntap-if btnHome").exitCode, 0);
    ASSERT_EQ(host.frames.size(), 2u) << "only the shown object is tapped";
    EXPECT_EQ(host.frames[0].pointer.position, (Vec2{50.f, 60.f}));
    EXPECT_EQ(runner.RunText("tap-if").exitCode, 2);
}

TEST_F(ScriptRunnerTest, WaitForStepsFramesUntilOneOfTheNamesCanBePressed) {
    // btnReady is shown but disabled until the 30th frame; btnConfirm never comes.
    host.objects["btnReady"] = {1.f, 1.f};
    host.disabled.insert("btnReady");
    int frames = 0;
    host.e.Tick(0.f);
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
    EXPECT_EQ(host.frames.size(), 30u) << "it stops at the first frame the button takes a press";

    // Already pressable: no frame at all. Never pressable: a failed check after the time given.
    EXPECT_EQ(runner.RunText("wait-for btnReady").exitCode, 0);
    EXPECT_EQ(host.frames.size(), 30u);
    auto late = runner.RunText("wait-for btnConfirm 0.5");
    EXPECT_EQ(late.exitCode, 1);
    EXPECT_NE(late.message.find("'btnConfirm' not pressable within 0.5 s"), std::string::npos) << late.message;
    EXPECT_EQ(host.frames.size(), 60u);
    EXPECT_EQ(runner.RunText("wait-for").exitCode, 2);
    EXPECT_EQ(runner.RunText("wait-for a soon").exitCode, 2);
}

TEST_F(ScriptRunnerTest, DragMovesEveryFrameOverItsDurationAndEndsOnTheTarget) {
    host.objects["food@0"] = {0.f, 0.f};
    ASSERT_EQ(runner.RunText("drag food@0 300,0 0.1").exitCode, 0);
    // press, 6 moves (0.1 s at 60 Hz), release
    ASSERT_EQ(host.frames.size(), 8u);
    for (size_t i = 1; i <= 6; ++i) EXPECT_TRUE(host.frames[i].pointer.movedThisFrame) << i;
    EXPECT_FLOAT_EQ(host.frames[6].pointer.position.x, 300.f);
    EXPECT_TRUE(host.frames[7].pointer.releasedThisFrame);
}

TEST_F(ScriptRunnerTest, PressMoveReleaseIsADragInParts) {
    host.objects["food@0"] = {0.f, 0.f};
    ASSERT_EQ(runner.RunText("press food@0\nmove 120,0 0.05\nwait 0.1\nrelease").exitCode, 0);
    // press, 3 moves, 6 held frames, release
    ASSERT_EQ(host.frames.size(), 11u);
    EXPECT_TRUE(host.frames[0].pointer.pressedThisFrame);
    EXPECT_FLOAT_EQ(host.frames[3].pointer.position.x, 120.f);
    for (size_t i = 4; i < 10; ++i) {
        EXPECT_TRUE(host.frames[i].pointer.isDown) << i;
        EXPECT_FALSE(host.frames[i].pointer.movedThisFrame) << i;
    }
    EXPECT_TRUE(host.frames[10].pointer.releasedThisFrame);
    EXPECT_FLOAT_EQ(host.frames[10].pointer.position.x, 120.f);
    EXPECT_EQ(runner.RunText("move 1,1").exitCode, 2);
    EXPECT_EQ(runner.RunText("release").exitCode, 2);
}

TEST_F(ScriptRunnerTest, ClockSetsAndMovesTheLocalClock) {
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
    };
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
    EXPECT_EQ(custom, 1);
    EXPECT_EQ(host.shots, std::vector<std::string>{"out.png"});
}

TEST_F(ScriptRunnerTest, UntilRepeatsItsBlockUntilTheObjectIsShown) {
    // The block's own step makes the object appear on its third pass; the lines after the block run once.
    int passes = 0, after = 0;
    runner.AddStep("pass", [&](ScriptRunner&, const ScriptLine&) -> ScriptResult {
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
    EXPECT_NEAR(host.e.time().time, 1.5, 1e-4);

    // Already shown: the block does not run at all.
    EXPECT_EQ(runner.RunText("until btnConfirm\npass\nend\n").exitCode, 0);
    EXPECT_EQ(passes, 3);
}

TEST_F(ScriptRunnerTest, UntilGivesUpAfterItsPassesAndNestedBlocksCloseInOrder) {
    int inner = 0;
    runner.AddStep("inner", [&](ScriptRunner&, const ScriptLine&) -> ScriptResult {
        if (++inner == 2) host.objects["b"] = {0.f, 0.f};
        return {};
    });
    // The inner block ends on its object; the outer one never sees its own and fails as a check.
    auto r = runner.RunText("until a 3\nuntil b\ninner\nend\nwait 0.1\nend\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("'a' not shown after 3 passes"), std::string::npos) << r.message;
    EXPECT_EQ(inner, 2);

    // A failure inside a block stops the whole script.
    auto bad = runner.RunText("until a\ntap nobody\nend\n");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.message.find("object 'nobody' not found"), std::string::npos) << bad.message;
}

}  // namespace
