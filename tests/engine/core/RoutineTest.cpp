// Step routines: wait boundaries under a fixed step, nesting, ownership and stopping from inside.
#include "engine/core/Routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Drives step routines through an engine ticked by hand and checks the frame on which each step
// ran. Tests write routines as coroutine lambdas, start them on a Host, advance with Frames and
// compare the entries that Mark left in the log. Code before the first wait runs inside
// StartRoutine, so it carries frame 0. The lambdas stay in named locals because a coroutine lambda
// reads its captures through the closure object, which must still exist at each resume.
constexpr float kStep = 1.f / 60.f;

struct Host : Component {};

struct Fixture : ::testing::Test {
    // Members initialise in declaration order: the object needs the engine and the component needs
    // the object, so these three lines cannot be swapped.
    Engine e;
    GameObject* go = e.CreateGameObject("host");
    Host* host = go->AddComponent<Host>();
    std::vector<std::string> log;

    // The frame number at which each step ran, to check boundaries exactly.
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(e.time().frameCount)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Tick(kStep);
    }
};

using RoutineWaits = Fixture;

TEST_F(RoutineWaits, RunsSynchronouslyToFirstWaitThenSecondsAtExactFrame) {
    auto body = [this]() -> Routine {
        Mark("begin");
        co_await WaitForSeconds(0.5);
        Mark("after0.5");
        co_await NextFrame();
        Mark("next");
    };
    host->StartRoutine(body());
    EXPECT_THAT(log, ElementsAre("begin@0"));
    // 29 frames make about 0.483 s, still short of the 0.5 s wait, so only the first entry may be
    // there.
    Frames(29);
    EXPECT_EQ(log.size(), 1u);
    Frames(1);  // 30 frames of 1/60 s: exactly 0.5 s
    Frames(1);
    EXPECT_THAT(log, ElementsAre("begin@0", "after0.5@30", "next@31"));
}

TEST_F(RoutineWaits, ScaledSecondsFollowTimeScaleRealSecondsDoNot) {
    // Each frame now adds 1/120 s of scaled time, so 0.25 s scaled takes 30 frames, while 0.25 s
    // of real time still takes 15.
    e.time().timeScale = 0.5f;
    auto scaled = [this]() -> Routine {
        co_await WaitForSeconds(0.25);
        Mark("scaled");
    };
    auto real = [this]() -> Routine {
        co_await WaitForSecondsRealtime(0.25);
        Mark("real");
    };
    host->StartRoutine(scaled());
    host->StartRoutine(real());
    Frames(30);
    EXPECT_THAT(log, ElementsAre("real@15", "scaled@30"));
}

TEST_F(RoutineWaits, ZeroSecondsStillWaitsAFrameAndEndOfFrameResumesSameFrame) {
    auto body = [this]() -> Routine {
        co_await WaitForSeconds(0.0);
        Mark("zero");
        co_await EndOfFrame();
        Mark("eof");
    };
    host->StartRoutine(body());
    // A zero wait is not treated as already over: it suspends in StartRoutine and resumes in the
    // first tick. The end-of-frame wait then resumes within that same tick, so both entries carry
    // frame 1.
    Frames(1);
    EXPECT_THAT(log, ElementsAre("zero@1", "eof@1"));
}

TEST_F(RoutineWaits, ConditionAndOperation) {
    bool flag = false;
    auto op = std::make_shared<AsyncOperation>();
    auto body = [&]() -> Routine {
        co_await WaitUntil([&] { return flag; });
        Mark("flag");
        co_await WaitFor(op);
        Mark("op");
        co_await WaitUntil([] { return true; });  // already true: no frame lost
        Mark("immediate");
    };
    host->StartRoutine(body());
    // The condition stays false for three ticks, so the routine is first let through on frame 4,
    // after the flag is set.
    Frames(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    Frames(1);
    // Completed between ticks: the waiting routine goes on in the next one, frame 5, not inside
    // this call.
    op->Complete();
    Frames(1);
    EXPECT_THAT(log, ElementsAre("flag@4", "op@5", "immediate@5"));
}

using RoutineNesting = Fixture;

TEST_F(RoutineNesting, AwaitedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    auto child = [this](int n) -> Routine {
        Mark("child" + std::to_string(n) + ".begin");
        co_await NextFrame();
        Mark("child" + std::to_string(n) + ".end");
    };
    auto parent = [&, this]() -> Routine {
        Mark("parent.begin");
        // The child starts within the caller's current step, and when it ends the caller goes on
        // in that same step. Hence child1.end, parent.mid and child2.begin all fall on frame 1,
        // and two children with one wait each cost two frames in total.
        co_await child(1);
        Mark("parent.mid");
        co_await child(2);
        Mark("parent.end");
    };
    RoutineHandle h = host->StartRoutine(parent());
    EXPECT_TRUE(h.IsRunning());
    Frames(2);
    EXPECT_THAT(log, ElementsAre("parent.begin@0", "child1.begin@0", "child1.end@1", "parent.mid@1", "child2.begin@1",
                                 "child2.end@2", "parent.end@2"));
    EXPECT_FALSE(h.IsRunning());
    // A finished chain must also leave the engine's count, not merely report through its handle
    // that it has stopped.
    EXPECT_EQ(e.routines().RunningCount(), 0u);
}

using RoutineStopping = Fixture;

TEST_F(RoutineStopping, StopFromInsideFinishesTheStepAndNeverResumes) {
    // Filled only when StartRoutine returns, so the body must not use it before its first wait. It
    // is declared ahead of the lambda, which captures it by reference.
    RoutineHandle self;
    auto body = [&, this]() -> Routine {
        Mark("a");
        co_await NextFrame();
        // A callback deep in the chain stops the routine that is running it.
        auto stopper = [&] { host->StopRoutine(self); };
        // Stopping does not unwind the running step: the code goes on to the next co_await and is
        // not resumed from there.
        stopper();
        Mark("rest-of-step");
        co_await NextFrame();
        Mark("never");
    };
    self = host->StartRoutine(body());
    Frames(5);
    EXPECT_THAT(log, ElementsAre("a@0", "rest-of-step@1"));
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(RoutineStopping, StopInsideNestedChildStopsTheWholeChain) {
    RoutineHandle self;
    auto child = [&, this]() -> Routine {
        co_await NextFrame();
        // The handle belongs to the parent, yet the call is made from the child's step. Both
        // levels end: the child is not resumed after its next wait, and the parent never gets past
        // its await.
        self.Stop();
        Mark("child-step-end");
        co_await NextFrame();
        Mark("child-never");
    };
    auto parent = [&, this]() -> Routine {
        co_await child();
        Mark("parent-never");
    };
    self = host->StartRoutine(parent());
    Frames(4);
    EXPECT_THAT(log, ElementsAre("child-step-end@1"));
}

TEST_F(RoutineStopping, OwnerDeactivationAndDestructionEndRoutinesDisableDoesNot) {
    auto loop = [this](std::string tag) -> Routine {
        for (;;) {
            co_await NextFrame();
            Mark(tag);
        }
    };
    RoutineHandle h = host->StartRoutine(loop("t"));
    Frames(1);
    host->SetEnabled(false);  // a disabled component keeps its routines
    Frames(1);
    EXPECT_EQ(log.size(), 2u);
    go->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Deactivation ended the routine for good; activating the object again does not bring it back,
    // so the log stays at two entries.
    go->SetActive(true);
    host->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(log.size(), 2u);

    RoutineHandle h2 = host->StartRoutine(loop("u"));
    Frames(1);
    e.Destroy(go);  // takes effect at the end of the next frame, after its routine step
    Frames(3);
    EXPECT_FALSE(h2.IsRunning());
    // Two entries from "t" and two from "u": one from the frame before Destroy and one from the
    // frame in which the destruction takes effect.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(RoutineStopping, InactiveObjectCannotStartRoutines) {
    go->SetActive(false);
    auto body = [this]() -> Routine {
        Mark("ran");
        // Makes the lambda a coroutine, as the body has no other co_ keyword.
        co_return;
    };
    RoutineHandle h = host->StartRoutine(body());
    // The start is refused outright: not even the part before a first wait runs, and the returned
    // handle is not running.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutineStopping, RoutineThatDestroysItsOwnObjectFinishesItsStep) {
    auto body = [this]() -> Routine {
        co_await NextFrame();
        // The object lasts until the end of the frame, so the rest of this step may still run; the
        // routine is not resumed after the next wait.
        e.Destroy(go);
        Mark("same-step");
        co_await NextFrame();
        Mark("never");
    };
    host->StartRoutine(body());
    Frames(3);
    EXPECT_THAT(log, ElementsAre("same-step@1"));
}

TEST_F(RoutineStopping, StopAllOfAComponentLeavesOthers) {
    GameObject* other = e.CreateGameObject("other");
    auto* h2 = other->AddComponent<Host>();
    auto loop = [this](std::string tag) -> Routine {
        for (;;) {
            co_await NextFrame();
            Mark(tag);
        }
    };
    host->StartRoutine(loop("a"));
    host->StartRoutine(loop("b"));
    h2->StartRoutine(loop("c"));
    // All three loops are already suspended at their first wait and have marked nothing yet, so
    // the next tick shows just the one on the other component.
    host->StopAllRoutines();
    Frames(1);
    EXPECT_THAT(log, ElementsAre("c@1"));
}

TEST_F(RoutineStopping, ExceptionInsideRoutineIsLoggedAndEndsOnlyThatRoutine) {
    LogCapture capture;
    auto bad = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    auto good = [this]() -> Routine {
        co_await NextFrame();
        co_await NextFrame();
        Mark("good");
    };
    host->StartRoutine(bad());
    host->StartRoutine(good());
    // The throw comes in frame 1 and must not escape Tick; the other routine still gets its second
    // resume in frame 2.
    Frames(2);
    EXPECT_TRUE(capture.ContainsError("boom"));
    EXPECT_THAT(log, ElementsAre("good@2"));
}

TEST_F(RoutineStopping, ExceptionInsideAwaitedChildEndsTheCallerToo) {
    LogCapture capture;
    auto child = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("child boom");
    };
    auto parent = [&, this]() -> Routine {
        // The child throws in frame 1 and the failure ends the whole chain, so nothing after this
        // await runs although more frames follow.
        co_await child();
        Mark("parent-after-child");
        co_await NextFrame();
        Mark("parent-later");
    };
    RoutineHandle h = host->StartRoutine(parent());
    Frames(3);
    EXPECT_TRUE(capture.ContainsError("child boom"));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(h.IsRunning());
}

}  // namespace
