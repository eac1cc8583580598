// Sequences: append, join, insert, intervals and callbacks on one timeline, no drift between items,
// forced ends, loops, the sequence ease, killing and callbacks that kill the sequence they run in.
#include "engine/tween/Sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Expected frame numbers below come from this step: a moment s seconds into a timeline is reached
// on frame s * 60, so 0.25 s is frame 15 and 0.5 s is frame 30.
constexpr float kStep = 1.f / 60.f;

// Each test gets a fresh fixture, so the log is empty and the frame count starts at 0. An item
// placed at time 0 therefore logs "@1" when Frames drives it, because the first Tick is what
// starts it.
struct SequenceFixture : ::testing::Test {
    Engine e;
    // Members initialise in declaration order, so the engine has to stay above the object it
    // creates, and the object above the reference to its transform.
    GameObject* go = e.CreateGameObject("obj");
    Transform& tr = go->transform();
    std::vector<std::string> log;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Tick(kStep);
    }
    // The label is copied into the closure, but the frame count is read when the callback runs, so
    // an entry records the moment of firing and not of creation. The closure holds the fixture's
    // pointer and must not outlive it.
    std::function<void()> Mark(std::string what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(e.time().frameCount)); };
    }
};

using SequenceTimeline = SequenceFixture;

TEST_F(SequenceTimeline, AppendedItemsFollowWithoutDrift) {
    auto first = DoLocalMoveX(tr, 1.f, 0.5f).SetEase(EaseType::Linear);
    // Relative: its start is read when it starts, where the first one ended.
    auto second = DoLocalMoveX(tr, 1.f, 0.5f).SetEase(EaseType::Linear).SetRelative().OnStart(Mark("second"));
    auto seq = CreateSequence().Append(first).Append(second);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.f);
    Frames(31);
    EXPECT_THAT(log, ElementsAre("second@30"));
    // The second item's clock is the sequence's minus exactly 0.5: no step is lost at the hand-over.
    EXPECT_NEAR(second.Elapsed(), seq.Elapsed() - 0.5f, 1e-6f);
    // At frame 31 the second move is 31/60 - 0.5 = 1/60 s old, which is 1/30 of its length, so x
    // is about 1.0333. The sum is done in double so that its own rounding stays well under the
    // tolerance.
    EXPECT_NEAR(tr.LocalPosition().x, 1.f + (31 * static_cast<double>(kStep) - 0.5) / 0.5, 1e-5);
    Frames(29);
    // Compared exactly: the last frame must land on the end value, here the 1 read at the start
    // plus the relative 1.
    EXPECT_EQ(tr.LocalPosition().x, 2.f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTimeline, JoinStartsWithThePreviousItem) {
    GameObject* other = e.CreateGameObject("other");
    auto seq = CreateSequence()
                   .Append(DoLocalMoveX(tr, 1.f, 0.5f).OnStart(Mark("a")))
                   .Join(DoScale(tr, 2.f, 0.25f).OnStart(Mark("b")))
                   .Append(DoLocalMoveY(tr, 1.f, 0.25f).OnStart(Mark("c")))
                   .Join(DoLocalMoveX(other->transform(), 1.f, 0.5f).OnStart(Mark("d")));
    // a covers 0 to 0.5 and b 0 to 0.25, c covers 0.5 to 0.75 and d 0.5 to 1. An append goes to
    // the latest end so far, which is why c waits for a and not for b.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.f);  // d runs past c: D is the latest end
    Frames(60);
    EXPECT_THAT(log, ElementsAre("a@1", "b@1", "c@30", "d@30"));
    EXPECT_EQ(other->transform().LocalPosition().x, 1.f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTimeline, IntervalsInsertsAndCallbacksKeepTheirPlaces) {
    auto seq = CreateSequence()
                   .AppendCallback(Mark("cb0"))
                   .Append(DoLocalMoveX(tr, 1.f, 0.2f).OnStart(Mark("a")))
                   .AppendInterval(0.3f)
                   .Join(DoScale(tr, 2.f, 0.1f).OnStart(Mark("joinedInterval")))  // L = D before the interval
                   .AppendCallback(Mark("cb05"))
                   .Append(DoLocalMoveY(tr, 1.f, 0.25f).OnStart(Mark("b")))  // after the callback: at 0.5
                   .InsertCallback(0.25f, Mark("cb025"))
                   .Insert(0.1f, DoLocalRotate(tr, 90.f, 0.1f).OnStart(Mark("inserted")))
                   .OnComplete(Mark("done"));
    // The interval fills 0.2 to 0.5 and b ends at 0.5 + 0.25. The inserted rotation ends at 0.2,
    // inside the existing length, so it adds nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
    Frames(50);
    // Entries are sorted by start time and not by the order of the calls. Where times are equal,
    // as for cb0 and a at 0 or cb05 and b at 0.5, the one added first fires first.
    EXPECT_THAT(log, ElementsAre("cb0@1", "a@1", "inserted@6", "joinedInterval@12", "cb025@15", "cb05@30",
                                 "b@30", "done@45"));
}

// The callback sits at 0.4, the end of the y move, yet the joined scale starts with that move at
// 0.2, on frame 12. Joining to the callback instead would log it on frame 24.
TEST_F(SequenceTimeline, ACallbackAfterAJoinDoesNotMoveTheJoinPoint) {
    auto seq = CreateSequence()
                   .Append(DoLocalMoveX(tr, 1.f, 0.2f))
                   .Append(DoLocalMoveY(tr, 1.f, 0.2f).OnStart(Mark("y")))
                   .AppendCallback(Mark("cb"))
                   .Join(DoScale(tr, 2.f, 0.2f).OnStart(Mark("joined")));
    Frames(30);
    EXPECT_THAT(log, ElementsAre("y@12", "joined@12", "cb@24"));
}

TEST_F(SequenceTimeline, OneLongStepForcesPassedItemsToTheirEndsInStartOrder) {
    auto seq = CreateSequence()
                   .AppendCallback(Mark("cb0"))
                   .Append(DoLocalMoveX(tr, 3.f, 0.5f).SetEase(EaseType::OutBack).OnComplete(Mark("moved")))
                   .InsertCallback(0.25f, Mark("cb025"))
                   .AppendCallback(Mark("cb05"))
                   .Append(DoScale(tr, 2.f, 0.2f).SetDelay(0.1f).OnComplete(Mark("scaled")))
                   .OnComplete(Mark("done"));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.8f);
    // The manager is stepped directly, without Tick, so the frame count stays at 0 and each entry
    // reads "@0".
    e.tweens().Update(5.f, 5.f);
    // The move ends at 0.5 but logs before the callback at 0.25, since passed items are finished
    // one after another by start time, and the move starts at 0.
    EXPECT_THAT(log, ElementsAre("cb0@0", "moved@0", "cb025@0", "cb05@0", "scaled@0", "done@0"));
    EXPECT_EQ(tr.LocalPosition().x, 3.f);
    EXPECT_EQ(tr.LocalScale(), Vec3(2, 2, 2));
    EXPECT_FALSE(seq.IsValid());
}

// The separate tween has y at 5 by 0.25 s. The relative item starts at 0.5 s, reads that 5 and
// adds 1, giving 6. A start captured at creation would end at 1.
TEST_F(SequenceTimeline, ItemsReadTheirStartWhenTheyStart) {
    DoLocalMoveY(tr, 5.f, 0.25f);  // a separate tween moves y before the sequence's second item starts
    auto seq = CreateSequence()
                   .AppendInterval(0.5f)
                   .Append(DoLocalMove(tr, {0, 1, 0}, 0.25f).SetRelative().SetEase(EaseType::Linear));
    Frames(45);
    EXPECT_EQ(tr.LocalPosition(), Vec3(0, 6, 0));
}

TEST_F(SequenceTimeline, TheSequenceEaseWarpsTheWholeTimeline) {
    CreateSequence()
        .Append(DoLocalMoveX(tr, 1.f, 0.5f).SetEase(EaseType::Linear))
        .Append(DoLocalMoveX(tr, 2.f, 0.5f).SetEase(EaseType::Linear))
        .SetEase(EaseType::OutQuad);
    Frames(30);  // half the time: out-quad puts the playhead at 0.75 s
    // The second move spans 0.5 to 1 s, so a playhead at 0.75 s is halfway between 1 and 2.
    EXPECT_NEAR(tr.LocalPosition().x, 1.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(tr.LocalPosition().x, 2.f);
}

TEST_F(SequenceTimeline, NestedSequencesPlayAsItems) {
    auto inner = CreateSequence()
                     .Append(DoLocalMoveX(tr, 1.f, 0.25f))
                     .AppendCallback(Mark("innerCb"))
                     .Append(DoLocalMoveX(tr, 0.f, 0.25f));
    // The inner sequence is 0.5 s long and starts at 0.25, so its callback, 0.25 s in, falls at
    // 0.5 s on frame 30, and the outer one at 0.75 s on frame 45.
    auto outer = CreateSequence().AppendInterval(0.25f).Append(inner).AppendCallback(Mark("outerCb"));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.75f);
    EXPECT_EQ(e.tweens().ActiveCount(), 1);  // items leave the manager's top level
    Frames(45);
    EXPECT_THAT(log, ElementsAre("innerCb@30", "outerCb@45"));
    EXPECT_EQ(tr.LocalPosition().x, 0.f);
}

using SequenceLoops = SequenceFixture;

// One cycle is 0.25 + 0.1 delay + 0.25 = 0.6 s, or 36 frames. The callback at 0.25 s thus fires on
// frame 15, then on 51 and 87, and the third cycle ends on frame 108.
TEST_F(SequenceLoops, RestartReplaysItemsAndFiresTheirCallbacksEachCycle) {
    int moved = 0, done = 0;
    auto seq = CreateSequence()
                   .Append(DoLocalMoveX(tr, 1.f, 0.25f).SetEase(EaseType::Linear).OnComplete([&] { ++moved; }))
                   .AppendCallback(Mark("cb"))
                   .Append(DoLocalMoveY(tr, 1.f, 0.25f).SetDelay(0.1f))
                   .SetLoops(3)
                   .OnComplete([&] { ++done; });
    EXPECT_FLOAT_EQ(seq.Duration(), 0.6f);
    Frames(35);
    // On frame 35 the y move is 0.2333 of 0.25 s in, about 93 % of its time. Passing 0.99 there
    // relies on the default ease running ahead of linear.
    EXPECT_GT(tr.LocalPosition().y, 0.99f);
    Frames(1);  // second cycle: every item is back at its start, the later one too
    EXPECT_EQ(tr.LocalPosition().y, 0.f);
    Frames(10);
    // 46 frames less one 0.6 s cycle leave 0.1667 s, so x is about two thirds of the way.
    EXPECT_NEAR(tr.LocalPosition().x, (46 * kStep - 0.6f) / 0.25f, 1e-3f);
    Frames(62);
    // An item's OnComplete runs once per cycle, the sequence's own only after the last one.
    EXPECT_EQ(moved, 3);
    EXPECT_EQ(done, 1);
    EXPECT_THAT(log, ElementsAre("cb@15", "cb@51", "cb@87"));
    EXPECT_EQ(tr.LocalPosition(), Vec3(1, 1, 0));
}

TEST_F(SequenceLoops, RestartOfAChainOnOnePropertyGoesBackToTheFirstStart) {
    CreateSequence()
        .Append(DoLocalMoveX(tr, 1.f, 0.25f).SetEase(EaseType::Linear))
        .Append(DoLocalMoveX(tr, 2.f, 0.25f).SetEase(EaseType::Linear))
        .SetLoops(2);
    e.tweens().Update(0.3f, 0.3f);
    // 0.05 s into the second move, a fifth of the way from 1 to 2.
    EXPECT_NEAR(tr.LocalPosition().x, 1.2f, 1e-5f);
    // Into the second cycle in one step: the second item must not leave x at its own start (1).
    e.tweens().Update(0.25f, 0.25f);
    // The total is now 0.55 s, 0.05 s into the second cycle, so x is a fifth of the way from 0 to
    // 1.
    EXPECT_NEAR(tr.LocalPosition().x, 0.2f, 1e-5f);
    e.tweens().Update(0.45f, 0.45f);
    EXPECT_EQ(tr.LocalPosition().x, 2.f);
}

TEST_F(SequenceLoops, YoyoPlaysBackAndEndsAtTheStart) {
    // A start other than zero shows that the way back returns to the value read at the start and
    // not to the origin.
    tr.SetLocalPosition({1, 0, 0});
    auto seq = CreateSequence()
                   .AppendCallback(Mark("start"))
                   .Append(DoLocalMoveX(tr, 2.f, 0.25f).SetEase(EaseType::Linear))
                   .Append(DoLocalMoveY(tr, 3.f, 0.25f).SetEase(EaseType::Linear))
                   .SetLoops(2, LoopType::Yoyo)
                   .OnComplete(Mark("done"));
    Frames(30);  // just past the turn
    EXPECT_NEAR(tr.LocalPosition().x, 2.f, 1e-4f);
    EXPECT_NEAR(tr.LocalPosition().y, 3.f, 1e-4f);
    // Frame 45 is 0.25 s into the way back, so the playhead is at 0.25 s again: y is fully undone
    // and x has yet to move.
    Frames(15);  // y comes back first
    EXPECT_NEAR(tr.LocalPosition().y, 0.f, 1e-4f);
    EXPECT_NEAR(tr.LocalPosition().x, 2.f, 1e-4f);
    Frames(15);
    EXPECT_EQ(tr.LocalPosition(), Vec3(1, 0, 0));
    // The callback at 0 fires on the way out and again when the way back passes it.
    EXPECT_THAT(log, ElementsAre("start@1", "start@60", "done@60"));
}

using SequenceKilling = SequenceFixture;

TEST_F(SequenceKilling, ACallbackMayKillItsOwnSequence) {
    // Declared ahead of the chain because the callback captures it by reference. By the time the
    // callback runs, the assignment below has filled it in.
    SequenceHandle seq;
    int after = 0;
    seq = CreateSequence()
              .Append(DoLocalMoveX(tr, 1.f, 0.1f))
              .AppendCallback([&] { seq.Kill(); })
              .AppendCallback([&] { ++after; })
              .Append(DoLocalMoveY(tr, 1.f, 0.1f).OnStart([&] { ++after; }))
              .OnComplete([&] { ++after; });
    Frames(30);
    // The second callback shares its time, 0.1 s, with the one that kills, so the kill has to stop
    // the rest of the same step too, not just later frames.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(tr.LocalPosition(), Vec3(1, 0, 0));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceKilling, KillTargetFindsSequencesByTheirTarget) {
    int completions = 0;
    CreateSequence()
        .Append(DoLocalMoveX(tr, 1.f, 0.5f).OnComplete([&] { ++completions; }))
        .SetTarget(*go)
        .OnComplete([&] { ++completions; });
    Frames(10);
    // The count is 1 because the sequence is what gets killed; the move inside it is not counted
    // separately. A plain kill runs neither OnComplete.
    EXPECT_EQ(DoKill(*go), 1);
    Frames(40);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(e.tweens().ActiveCount(), 0);
}

TEST_F(SequenceKilling, AnItemWhoseTargetDiesIsDroppedAndTheRestPlays) {
    GameObject* doomed = e.CreateGameObject("doomed");
    int doomedDone = 0;
    auto seq = CreateSequence()
                   .Append(DoLocalMoveX(doomed->transform(), 1.f, 0.25f).OnComplete([&] { ++doomedDone; }))
                   .Join(DoLocalMoveX(tr, 1.f, 0.25f))
                   .Append(DoLocalMoveY(tr, 1.f, 0.25f))
                   .OnComplete(Mark("done"));
    Frames(3);
    e.Destroy(doomed);
    Frames(30);
    EXPECT_EQ(doomedDone, 0);
    EXPECT_EQ(tr.LocalPosition(), Vec3(1, 1, 0));
    // Dropping the item leaves the timeline as it was: the y move still starts at 0.25 s and the
    // end stays at 0.5 s, frame 30.
    EXPECT_THAT(log, ElementsAre("done@30"));
}

TEST_F(SequenceKilling, CompleteRunsEveryRemainingCallbackOnce) {
    auto seq = CreateSequence()
                   .Append(DoLocalMoveX(tr, 1.f, 0.5f).OnComplete(Mark("moved")))
                   .AppendCallback(Mark("cb"))
                   .OnComplete(Mark("done"));
    Frames(5);
    seq.Kill(true);
    // These extra frames would show a callback firing a second time after the forced completion,
    // as another entry with a later frame.
    Frames(5);
    EXPECT_THAT(log, ElementsAre("moved@5", "cb@5", "done@5"));
    EXPECT_EQ(tr.LocalPosition().x, 1.f);
}

TEST_F(SequenceKilling, BadItemsAreRefusedWithAnError) {
    // The capture keeps errors for the whole test, so each check looks for a different text and an
    // earlier refusal cannot satisfy a later check.
    LogCapture capture;
    auto running = DoLocalMoveX(tr, 1.f, 1.f);
    // One frame makes the first tween count as started. The endless one is created after it, so
    // its loop count is the only reason to refuse it.
    Frames(1);
    auto endless = DoScale(tr, 2.f, 1.f).SetLoops(-1);
    auto seq = CreateSequence();
    seq.Append(running);
    EXPECT_TRUE(capture.ContainsError("already started"));
    seq.Append(endless);
    EXPECT_TRUE(capture.ContainsError("endless"));

    auto fresh = DoLocalMoveY(tr, 1.f, 0.5f);
    auto other = CreateSequence().Append(fresh);
    auto third = CreateSequence();
    third.Append(fresh);
    EXPECT_TRUE(capture.ContainsError("already in a sequence"));
    third.Append(third);
    EXPECT_TRUE(capture.ContainsError("into itself"));

    // The interval keeps this sequence alive past the next frame, so the late callback meets one
    // that is running and not one that has finished.
    auto started = CreateSequence().AppendInterval(1.f);
    Frames(1);
    started.AppendCallback([] {});
    EXPECT_TRUE(capture.ContainsError("after the sequence started"));
    EXPECT_TRUE(running.IsActive());  // a refused tween carries on by itself
}

}  // namespace
