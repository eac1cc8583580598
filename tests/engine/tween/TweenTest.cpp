// Single tweens on a real engine: timing, loops, relative and blendable values, rotations, jumps, shakes,
// punches, properties, killing, dying with the target and callbacks that change the world under the step.
#include "engine/tween/Tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"

using namespace engine;

namespace {

// One frame is 1/60 s, so 15 frames are 0.25 s and 30 are 0.5 s. The durations below are picked to
// end on whole frames, and the frame numbers and mid-way values expected by the tests are worked
// out from this step. Changing it breaks them.
constexpr float kStep = 1.f / 60.f;

// A component with plain fields, used as the target of property tweens. They reach the fields
// through getter and setter lambdas, and the component gives them a target distinct from the
// object's transform.
struct Painter : Component {
    Color color = Color::White();
    float fill = 0.f;
};

// The test suites further down are aliases of this one fixture, so each test gets its own engine
// and object and no tween leaks into the next. The member order matters: go is built from e, and
// tr is bound from go.
struct TweenFixture : ::testing::Test {
    Engine e;
    GameObject* go = e.CreateGameObject("obj");
    Transform& tr = go->transform();

    // Steps the engine n times by unscaled time. Tween updates and their callbacks run inside
    // Tick, so counters captured by reference are up to date when this returns.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Tick(kStep);
    }
    // Compares each axis within a tolerance, for values part way through a tween or built from
    // sums. Where a tween must land on its end without rounding error, the tests use EXPECT_EQ on
    // the whole vector instead.
    static void ExpectVec(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
        EXPECT_NEAR(actual.x, expected.x, tol);
        EXPECT_NEAR(actual.y, expected.y, tol);
        EXPECT_NEAR(actual.z, expected.z, tol);
    }
};

using TweenTiming = TweenFixture;

// Out-quad is 1 - (1 - t)^2, so half way it gives 0.75 and x is 3 * 0.75 = 2.25. The five extra
// frames show that the completion callback does not repeat and that the manager has dropped the
// tween.
TEST_F(TweenTiming, MoveEasesOutQuadByDefaultAndLandsExactlyOnItsEnd) {
    int completions = 0;
    int64_t completedAt = -1;
    DoMove(tr, {3, 0, 0}, 0.5f).OnComplete([&] {
        ++completions;
        completedAt = e.time().frameCount;
    });
    Frames(15);  // t = 0.5: out-quad gives 0.75
    EXPECT_NEAR(tr.Position().x, 2.25f, 1e-4f);
    Frames(15);
    EXPECT_EQ(tr.Position(), Vec3(3, 0, 0));
    EXPECT_EQ(completions, 1);
    // The frame count already reads 1 inside the first Tick, so the end of a 30-frame tween is
    // seen as frame 30.
    EXPECT_EQ(completedAt, 30);
    Frames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(e.tweens().ActiveCount(), 0);
}

// The start is captured when the 15-frame delay ends, not when the tween is created. With the
// object moved to 2 in the meantime, half way to 4 is 3; a start captured at creation would give
// 2. Elapsed leaves the delay out, hence 0.25 and not 0.5.
TEST_F(TweenTiming, StartValuesAreReadAfterTheDelay) {
    auto h = DoLocalMove(tr, {4, 0, 0}, 0.5f).SetDelay(0.25f).SetEase(EaseType::Linear);
    Frames(10);
    EXPECT_EQ(tr.LocalPosition(), Vec3(0, 0, 0));
    tr.SetLocalPosition({2, 0, 0});  // moved while the tween waits
    Frames(5);                        // delay over
    Frames(15);                       // half way from 2 to 4
    EXPECT_NEAR(tr.LocalPosition().x, 3.f, 1e-3f);
    EXPECT_NEAR(h.Elapsed(), 0.25f, 1e-4f);
    Frames(15);
    EXPECT_EQ(tr.LocalPosition(), Vec3(4, 0, 0));
}

// One delay of 15 frames plus three cycles of 15 gives frame 60. If the delay were repeated for
// each cycle the tween would need 90 frames, and completedAt would still be -1 here.
TEST_F(TweenTiming, DelayRunsOnceBeforeTheFirstCycle) {
    int completedAt = -1;
    DoLocalMoveX(tr, 1.f, 0.25f)
        .SetDelay(0.25f)
        .SetLoops(3, LoopType::Restart)
        .OnComplete([&] { completedAt = static_cast<int>(e.time().frameCount); });
    Frames(60);
    EXPECT_EQ(completedAt, 60);  // 0.25 + 3 * 0.25 s, not 3 * 0.5 s
}

// The end of the first cycle at frame 30 must not count as completion. At frame 38 the way back is
// at t = 0.1333 / 0.5 = 0.267, so the ease is read at 0.733. OutBack is not symmetric, so this
// tells f(1 - t) apart from 1 - f(t).
TEST_F(TweenTiming, YoyoWithTwoLoopsEndsWhereItBeganAndCompletesAfterTheLastCycle) {
    tr.SetLocalPosition({1, 1, 0});
    int completions = 0;
    DoLocalMove(tr, {3, 1, 0}, 0.5f)
        .SetEase(EaseType::OutBack)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++completions; });
    Frames(30);
    ExpectVec(tr.LocalPosition(), {3, 1, 0});
    EXPECT_EQ(completions, 0);
    Frames(8);  // on the way back the same ease runs time-reversed: f(1 - t)
    float t = (38 * kStep - 0.5f) / 0.5f;
    EXPECT_NEAR(tr.LocalPosition().x, 1.f + 2.f * Ease(EaseType::OutBack, 1.f - t), 1e-3f);
    Frames(22);
    EXPECT_EQ(tr.LocalPosition(), Vec3(1, 1, 0));
    EXPECT_EQ(completions, 1);
}

// The samples fall on frames 15, 45 and 75, the middle of each 30-frame cycle, so each reads half
// of 2. The last 15 frames finish cycle three, and completion fires once for the whole run, not
// once per cycle.
TEST_F(TweenTiming, RestartLoopsReplayStartToEnd) {
    std::vector<float> at;
    int completions = 0;
    DoLocalMoveX(tr, 2.f, 0.5f)
        .SetEase(EaseType::Linear)
        .SetLoops(3)
        .OnComplete([&] { ++completions; });
    Frames(15);
    at.push_back(tr.LocalPosition().x);
    Frames(30);
    at.push_back(tr.LocalPosition().x);
    Frames(30);
    at.push_back(tr.LocalPosition().x);
    Frames(15);
    EXPECT_NEAR(at[0], 1.f, 1e-3f);
    EXPECT_NEAR(at[1], 1.f, 1e-3f);
    EXPECT_NEAR(at[2], 1.f, 1e-3f);
    EXPECT_EQ(tr.LocalPosition().x, 2.f);
    EXPECT_EQ(completions, 1);
}

// Mid-cycle the two loop types agree (restart at t = 0.5 and yoyo at 1 - 0.5); a quarter into a cycle they
// do not, so this is where a restart played as a yoyo (or the reverse) shows.
TEST_F(TweenTiming, LoopTypesPartAQuarterIntoTheSecondCycleAndMeetAgainInTheThird) {
    // Expected x on the way to 2. A quarter of a cycle played forwards is 0.25 * 2 = 0.5; the same
    // moment played backwards is 0.75 * 2 = 1.5.
    struct Case {
        LoopType type;
        float secondCycleQuarter, thirdCycleQuarter;
    };
    const Case cases[] = {
        {LoopType::Restart, 0.5f, 0.5f},  // start -> end again
        {LoopType::Yoyo, 1.5f, 0.5f},     // coming back, then out again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type == LoopType::Restart ? "restart" : "yoyo");
        GameObject* g = e.CreateGameObject("looper");
        Transform& t = g->transform();
        DoLocalMoveX(t, 2.f, 0.4f).SetEase(EaseType::Linear).SetLoops(3, c.type);
        // A cycle is 24 frames, so frame 30 is 6 frames into the second and frame 54 is 6 frames
        // into the third. All three cycles are over at frame 72, two frames before the last check.
        Frames(30);  // 0.5 s: a quarter into cycle 2
        EXPECT_NEAR(t.LocalPosition().x, c.secondCycleQuarter, 1e-3f);
        Frames(24);  // 0.9 s: a quarter into cycle 3
        EXPECT_NEAR(t.LocalPosition().x, c.thirdCycleQuarter, 1e-3f);
        Frames(20);  // done: both end on the end, the third cycle plays forwards
        EXPECT_EQ(t.LocalPosition().x, 2.f);
    }
}

// A loop count of -1 has no last cycle, so only Complete ends the tween. It does its work during
// the call: the value goes to the end, the callback fires once and the handle turns inactive
// without another frame.
TEST_F(TweenTiming, EndlessLoopsRunUntilCompletedThenEndTheirCycle) {
    int completions = 0;
    auto h = DoLocalMoveX(tr, 1.f, 0.5f).SetEase(EaseType::Linear).SetLoops(-1).OnComplete([&] { ++completions; });
    Frames(600);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(completions, 0);
    // After 600 frames the tween stands on a cycle boundary, 20 cycles of 30 frames. Ten more
    // leave it a third of the way, so reading 1 afterwards proves that Complete moved it.
    Frames(10);
    h.Complete();
    EXPECT_EQ(tr.LocalPosition().x, 1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
}

// Drives a tween by hand, without a manager. The first 0.3 s fit into the 0.5 s duration, so
// nothing is left over; the second 0.3 s bring the sum to 0.6, and the surplus of 0.1 is returned.
TEST_F(TweenTiming, AdvanceReturnsTheTimeItDidNotUse) {
    auto tween = std::make_shared<ValueTween<float>>([] { return 0.f; }, [](float) {}, 1.f, 0.5f);
    EXPECT_DOUBLE_EQ(tween->Advance(0.3), 0.0);
    EXPECT_NEAR(tween->Advance(0.3), 0.1, 1e-12);
    EXPECT_TRUE(tween->IsComplete());
}

// Progress taken as elapsed over duration would be undefined for a zero duration, so this pins the
// outcome: creating the tween writes nothing, and the first frame both sets the end and fires
// completion once.
TEST_F(TweenTiming, ZeroDurationSetsTheEndOnTheFirstStep) {
    int completions = 0;
    DoScale(tr, 2.f, 0.f).OnComplete([&] { ++completions; });
    EXPECT_EQ(tr.LocalScale(), Vec3(1, 1, 1));  // not before the tween step
    Frames(1);
    EXPECT_EQ(tr.LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(completions, 1);
}

// SetUpdate(true) puts a tween on unscaled time. A time scale of 0 is not a pause: the scaled
// tween stands still yet still reports that it is playing. Pause holds it even once time runs
// again, while keeping it active. Having used no time so far, it needs its full 30 frames after
// Play.
TEST_F(TweenTiming, RealtimeIgnoresTheTimeScaleAndPauseHolds) {
    e.time().timeScale = 0.f;
    auto scaled = DoLocalMoveX(tr, 1.f, 0.5f);
    GameObject* other = e.CreateGameObject("other");
    auto real = DoLocalMoveX(other->transform(), 1.f, 0.5f).SetUpdate(true);
    Frames(30);
    EXPECT_EQ(tr.LocalPosition().x, 0.f);
    EXPECT_EQ(other->transform().LocalPosition().x, 1.f);
    EXPECT_TRUE(scaled.IsPlaying());
    scaled.Pause();
    e.time().timeScale = 1.f;
    Frames(30);
    EXPECT_EQ(tr.LocalPosition().x, 0.f);
    EXPECT_FALSE(scaled.IsPlaying());
    EXPECT_TRUE(scaled.IsActive());
    scaled.Play();
    Frames(30);
    EXPECT_EQ(tr.LocalPosition().x, 1.f);
    EXPECT_FALSE(real.IsActive());
}

// Duration is the length of one cycle, 0.4 and not 0.8 for two loops. Both cycles are over after
// 48 frames, and from then on the handle can still be called and chained without effect.
TEST_F(TweenTiming, HandleReportsDurationElapsedAndGoesQuietWhenDone) {
    auto h = DoScale(tr, 2.f, 0.4f).SetLoops(2);
    EXPECT_FLOAT_EQ(h.Duration(), 0.4f);
    Frames(12);
    EXPECT_NEAR(h.Elapsed(), 0.2f, 1e-5f);
    Frames(60);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(h.IsValid());  // the manager let it go
    h.SetEase(EaseType::Linear).Kill();  // harmless on a finished tween
}

// Once a tween has taken its first step its delay and loop count are fixed. Had either change been
// accepted, the tween would not be finished at frame 30. The capture has to exist before the calls
// whose message it looks for.
TEST_F(TweenTiming, TimingChangesAfterTheStartAreRefused) {
    LogCapture capture;
    auto h = DoLocalMoveX(tr, 1.f, 0.5f).SetEase(EaseType::Linear);
    Frames(1);
    h.SetDelay(1.f).SetLoops(4);
    EXPECT_TRUE(capture.Contains("SetDelay ignored"));
    Frames(29);
    EXPECT_EQ(tr.LocalPosition().x, 1.f);
    EXPECT_FALSE(h.IsActive());
}

using TweenValues = TweenFixture;

// The given value is added to the start: position (2, 1) plus (1, -1) is (3, 0), and scale (2, 1,
// 1) plus 0.5 on each axis is (2.5, 1.5, 1.5).
TEST_F(TweenValues, RelativeEndsAreAChangeFromTheStart) {
    tr.SetPosition({2, 1, 0});
    tr.SetLocalScale({2, 1, 1});
    DoMove(tr, {1, -1, 0}, 0.25f).SetRelative();
    DoScale(tr, 0.5f, 0.25f).SetRelative();  // one number means (v, v, v)
    Frames(15);
    EXPECT_EQ(tr.Position(), Vec3(3, 0, 0));
    ExpectVec(tr.LocalScale(), {2.5f, 1.5f, 1.5f});
}

// Each blendable tween adds its own change to the current value, so several can share one
// property. At half time they have added 0.5 and (1, 2), giving x = 2.5 and y = 2. The killed one
// leaves its (1, 2) in place while the other adds its remaining 0.5, so x ends at 3.
TEST_F(TweenValues, BlendableMovesAddUpAndAKilledOneKeepsItsPart) {
    tr.SetPosition({1, 0, 0});
    DoBlendableMoveBy(tr, {1, 0, 0}, 0.5f).SetEase(EaseType::Linear);
    auto b = DoBlendableMoveBy(tr, {2, 4, 0}, 0.5f).SetEase(EaseType::Linear);
    DoBlendableScaleBy(tr, {1, 1, 0}, 0.5f);
    DoBlendableScaleBy(tr, {1, 0, 0}, 0.5f);
    Frames(15);
    ExpectVec(tr.Position(), {1 + 0.5f + 1.f, 2.f, 0}, 1e-3f);
    b.Kill();
    Frames(15);
    ExpectVec(tr.Position(), {1 + 1.f + 1.f, 2.f, 0}, 1e-3f);
    ExpectVec(tr.LocalScale(), {3, 2, 1}, 1e-5f);
}

// Both tweens write the same position in the same frames. Each may touch its own axis alone:
// writing back a whole vector remembered from its start would undo the other's progress.
TEST_F(TweenValues, AxisMovesLeaveTheOtherAxesLive) {
    DoMoveX(tr, 2.f, 0.5f);
    DoMoveY(tr, -3.f, 0.5f);
    Frames(30);
    EXPECT_EQ(tr.Position(), Vec3(2, -3, 0));
}

// Shortest brings the change into -180 to 180 and turns by that, then lands on the value as given.
// From 0 to 270 the change is -90, so half way is -45 and the end still reads 270. FullTurns uses
// the plain difference: 350 to 10 is -340, half way 350 - 170 = 180. Angles are not wrapped, so
// 360 and 720 read back as such.
TEST_F(TweenValues, RotationFullTurnsVersusShortestWay) {
    struct Case {
        float from, to;
        RotateMode mode;
        float atHalf, atEnd;
    };
    const Case cases[] = {
        {0, 360, RotateMode::FullTurns, 180, 360},
        {0, 360, RotateMode::Shortest, 0, 360},  // the same angle: no turn, lands on the given value
        {0, 270, RotateMode::Shortest, -45, 270},
        {350, 10, RotateMode::Shortest, 360, 10},
        {350, 10, RotateMode::FullTurns, 180, 10},
        {0, 720, RotateMode::FullTurns, 360, 720},
        // The bound: a change of exactly 180 keeps its sign, one degree past it goes the other way.
        {0, 180, RotateMode::Shortest, 90, 180},
        {0, -180, RotateMode::Shortest, -90, -180},
        {0, 181, RotateMode::Shortest, -89.5f, 181},
        {0, -181, RotateMode::Shortest, 89.5f, -181},
        {10, 191, RotateMode::Shortest, 10 - 89.5f, 191},
    };
    for (const auto& c : cases) {
        GameObject* g = e.CreateGameObject("spinner");
        g->transform().SetLocalEulerAngles({0, 0, c.from});
        float mid = 0.f;
        DoRotate(g->transform(), c.to, 0.5f, c.mode).SetEase(EaseType::Linear);
        Frames(15);
        mid = g->transform().EulerAngles().z;
        Frames(15);
        EXPECT_NEAR(mid, c.atHalf, 0.05f) << c.from << "->" << c.to;
        EXPECT_FLOAT_EQ(g->transform().EulerAngles().z, c.atEnd) << c.from << "->" << c.to;
    }
}

// 30 + 450 = 480: a relative turn is neither shortened nor wrapped into one circle.
TEST_F(TweenValues, RelativeRotationTurnsByExactlyTheAmount) {
    tr.SetLocalEulerAngles({0, 0, 30});
    DoLocalRotate(tr, 450.f, 0.5f).SetRelative();
    Frames(30);
    EXPECT_FLOAT_EQ(tr.LocalEulerAngles().z, 480.f);
}

// The arguments after the end are the height, the number of hops and the duration. The arc adds
// height * 4s(1 - s), where s runs from 0 to 1 within a hop, so at s = 0.5 it adds the full height
// of 2.
TEST_F(TweenValues, JumpPeaksAtTheHeightAndEndsOnTheEnd) {
    DoJump(tr, {4, 0, 0}, 2.f, 1, 1.f).SetEase(EaseType::Linear);
    Frames(30);
    ExpectVec(tr.Position(), {2, 2, 0}, 1e-3f);  // the peak, half way across
    Frames(30);
    EXPECT_EQ(tr.Position(), Vec3(4, 0, 0));

    // Default out-quad, two hops to a higher end: y = h*4s(1-s) + dy*outQuad(p).
    GameObject* g = e.CreateGameObject("hopper");
    // The first hop tops out near 1 + 3 * 0.4375 = 2.31, so a peak above 3 has to come from the
    // second. Its middle, p = 0.75 at frame 45, gives 1 + 3 * 0.9375 = 3.81. Hop height plus rise,
    // 1 + 3 = 4, is the upper bound.
    float peak = -1.f;
    auto h = DoJump(g->transform(), {2, 3, 0}, 1.f, 2, 1.f);
    h.OnUpdate([&] { peak = std::max(peak, g->transform().Position().y); });
    Frames(60);
    EXPECT_EQ(g->transform().Position(), Vec3(2, 3, 0));
    // p = 1/4 is the first hop's top: 1 + 3 * outQuad(0.25).
    EXPECT_GT(peak, 3.f);  // the second hop rises above the end
    EXPECT_LT(peak, 4.f + 1e-3f);
}

// The chosen ease drives only the way across. With Linear, x is 1 at half time, but the rise to
// the higher end stays out-quad: 1 from the hop plus 3 * 0.75 = 3.25.
TEST_F(TweenValues, JumpHalfWayFormulaWithARise) {
    DoJump(tr, {2, 3, 0}, 1.f, 1, 1.f).SetEase(EaseType::Linear);
    Frames(30);
    ExpectVec(tr.Position(), {1, 1 + 3 * 0.75f, 0}, 1e-3f);
}

// Seeding the global generator makes the shake the same on each run. The callback records the
// largest distance over all updates: above 0.3 proves that it moved, at most 0.8 that it kept to
// its strength. The uneven start values make the exact comparison at the end meaningful.
TEST_F(TweenValues, ShakeEndsExactlyAtTheStartAndStaysWithinStrength) {
    Random::Global().Seed(7);
    tr.SetPosition({1.25f, -2.5f, 0.f});
    tr.SetLocalScale({1.5f, 1.5f, 1.f});
    float farthest = 0.f;
    DoShakePosition(tr, 0.5f, 0.8f).OnUpdate(
        [&] { farthest = std::max(farthest, Vec3::Distance(tr.Position(), {1.25f, -2.5f, 0.f})); });
    DoShakeScale(tr, 0.5f, 0.3f, 12, 45.f, false);
    Frames(30);
    EXPECT_EQ(tr.Position(), Vec3(1.25f, -2.5f, 0.f));
    EXPECT_EQ(tr.LocalScale(), Vec3(1.5f, 1.5f, 1.f));
    EXPECT_GT(farthest, 0.3f);
    EXPECT_LE(farthest, 0.8f + 1e-4f);
}

// A strength per axis of (3, 0, 0) must leave y untouched to the last bit, and snapping must keep
// x on whole numbers. Both have to hold on each update, so the callback gathers flags; the final
// position alone would not show a slip.
TEST_F(TweenValues, ShakeWithAxisStrengthAndSnapping) {
    Random::Global().Seed(3);
    tr.SetPosition({0, 5, 0});
    bool yMoved = false;
    bool offGrid = false;
    DoShakePosition(tr, 1.f, Vec3{3, 0, 0}, 10, 90.f, true).OnUpdate([&] {
        Vec3 p = tr.Position();
        if (p.y != 5.f) yMoved = true;
        if (p.x != std::round(p.x)) offGrid = true;
    });
    Frames(60);
    EXPECT_FALSE(yMoved);
    EXPECT_FALSE(offGrid);
    EXPECT_EQ(tr.Position(), Vec3(0, 5, 0));
}

// With 10 segments per second, 0.5 s makes 5. Under fading their lengths grow as 1:2:3:4:5, a sum
// of 15, so they end at 1/15, 3/15, 6/15, 10/15 and 1. The offsets shrink as 2 * (1 - i/5), that
// is 2, 1.6, 1.2 and 0.8, and the last is zero so that the shake closes on its start.
TEST(TweenPathShape, ShakeSegmentsLengthsMagnitudesAndTurns) {
    Random rng(11);
    TweenPath faded = TweenPath::Shake(2.f, 0.5f, 10, 0.f, true, rng);
    ASSERT_EQ(faded.Offsets().size(), 5u);
    const float ends[] = {1 / 15.f, 3 / 15.f, 6 / 15.f, 10 / 15.f, 1.f};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(faded.Ends()[i], ends[i], 1e-6f);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(faded.Offsets()[i].Length(), 2.f * (1.f - i / 5.f), 1e-5f);
    EXPECT_EQ(faded.Offsets()[4], Vec3{});
    // No randomness: each direction is the opposite of the one before.
    for (int i = 1; i < 4; ++i) {
        // Opposite unit vectors have a dot product of -1. The loop stops before the last offset,
        // which is zero and has no direction.
        Vec3 a = faded.Offsets()[i - 1].Normalized(), b = faded.Offsets()[i].Normalized();
        EXPECT_NEAR(a.x * b.x + a.y * b.y, -1.f, 1e-4f);
    }
    // Without fading the segments are equally long, so the first of two ends at 0.5, and the
    // offset keeps the full strength of 2.
    TweenPath flat = TweenPath::Shake(2.f, 0.25f, 10, 90.f, false, rng);
    ASSERT_EQ(flat.Offsets().size(), 2u);  // never fewer than two segments
    EXPECT_NEAR(flat.Ends()[0], 0.5f, 1e-6f);
    EXPECT_NEAR(flat.Offsets()[0].Length(), 2.f, 1e-5f);
    // 10 * 0.7f is just under 7 in float; it still makes 7 segments.
    EXPECT_EQ(TweenPath::SegmentCount(10, 0.7f), 7);
}

// Offsets alternate in sign while their size falls by a fifth per segment: 1, 0.8, 0.6, 0.4, and
// zero at the end. The second segment runs from 1/15 to 3/15, so 2/15 is its middle and evaluates
// to -0.35.
TEST(TweenPathShape, PunchOffsetsFollowTheExample) {
    TweenPath p = TweenPath::Punch({1, 0, 0}, 0.5f, 10, 1.f);
    const float expected[] = {1.f, -0.8f, 0.6f, -0.4f, 0.f};
    ASSERT_EQ(p.Offsets().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(p.Offsets()[i].x, expected[i], 1e-6f) << i;
        EXPECT_EQ(p.Offsets()[i].y, 0.f);
    }
    EXPECT_EQ(p.Evaluate(1.f), Vec3{});
    // Segments are out-quad: half way through the second, 1 + (-0.8 - 1) * 0.75.
    EXPECT_NEAR(p.Evaluate(2 / 15.f).x, 1.f - 1.8f * 0.75f, 1e-5f);

    // The last argument scales the swings to the far side. At 0 they vanish, so the odd offsets
    // are 0 and the even ones keep their fading size, such as 2 * 0.6 = 1.2.
    TweenPath stiff = TweenPath::Punch({0, 2, 0}, 0.5f, 10, 0.f);
    const float stiffY[] = {2.f, 0.f, 1.2f, 0.f, 0.f};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(stiff.Offsets()[i].y, stiffY[i], 1e-6f) << i;
}

// Samples are taken on the frames where a segment ends, since only there does the position equal
// an offset. The start x of 0.3 is subtracted to compare them with the path's own values.
TEST_F(TweenValues, PunchPassesThroughItsOffsetsAndEndsExactlyAtTheStart) {
    tr.SetPosition({0.3f, 0.7f, 0.f});
    std::vector<float> seen;
    auto h = DoPunchPosition(tr, {1, 0, 0}, 0.5f);
    // Segment ends at 1/30, 3/30, 6/30, 10/30 s: frames 2, 6, 12, 20.
    for (int frame = 1; frame <= 30; ++frame) {
        Frames(1);
        if (frame == 2 || frame == 6 || frame == 12 || frame == 20) seen.push_back(tr.Position().x - 0.3f);
    }
    EXPECT_THAT(seen, ::testing::Pointwise(::testing::FloatNear(2e-3f), std::vector<float>{1.f, -0.8f, 0.6f, -0.4f}));
    EXPECT_EQ(tr.Position(), Vec3(0.3f, 0.7f, 0.f));
    EXPECT_FALSE(h.IsActive());

    tr.SetLocalScale({1, 1, 1});
    DoPunchScale(tr, {0.2f, 0.2f, 0}, 0.3f, 8, 0.5f);
    Frames(18);
    EXPECT_EQ(tr.LocalScale(), Vec3(1, 1, 1));
}

// Property tweens read their start through the getter and write through the setter. Half way from
// (1, 0, 0, 1) to (0, 1, 0, 0.5), red and green are both 0.5 and alpha is 0.75.
TEST_F(TweenValues, PropertyTweensOnColoursAlphaFillAndNumbers) {
    auto* painter = go->AddComponent<Painter>();
    painter->color = {1, 0, 0, 1};
    DoTo(*painter, [painter] { return painter->color; }, [painter](Color c) { painter->color = c; },
         Color{0, 1, 0, 0.5f}, 0.5f)
        .SetEase(EaseType::Linear);
    Frames(15);
    EXPECT_NEAR(painter->color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(painter->color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(painter->color.a, 0.75f, 1e-3f);
    Frames(15);
    EXPECT_EQ(painter->color, Color(0, 1, 0, 0.5f));

    // A fade changes alpha only and keeps whatever rgb the colour has meanwhile.
    DoFade(*painter, [painter] { return painter->color; }, [painter](Color c) { painter->color = c; }, 0.f, 0.5f);
    // Red and blue are changed while the fade is running. They survive because each step takes the
    // colour as it is now and replaces its alpha; a colour stored at the start would bring the old
    // values back.
    Frames(10);
    painter->color.r = 0.25f;
    painter->color.b = 0.75f;
    Frames(20);
    EXPECT_EQ(painter->color, Color(0.25f, 1, 0.75f, 0.f));

    // The requested end of 1.5 is limited to 1, and so is each value on the way, although OutBack
    // overshoots its end. The setter keeps the highest value to prove that.
    float highest = 0.f;
    DoFillAmount(*painter, [painter] { return painter->fill; }, [&](float v) {
        painter->fill = v;
        highest = std::max(highest, v);
    }, 1.5f, 0.5f).SetEase(EaseType::OutBack);
    Frames(30);
    EXPECT_EQ(painter->fill, 1.f);
    EXPECT_LE(highest, 1.f);

    // Each of the 30 frames gives one value, so index 14 belongs to frame 15, half way, and holds
    // 5. The 10 frames beyond the end must add none.
    std::vector<float> values;
    DoNumber(0.f, 10.f, 0.5f, [&](float v) { values.push_back(v); }).SetEase(EaseType::Linear);
    Frames(40);
    ASSERT_EQ(values.size(), 30u);  // one call per update, none after the end
    EXPECT_NEAR(values[14], 5.f, 1e-3f);
    EXPECT_EQ(values.back(), 10.f);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

// An empty getter or callback is caught when the tween is requested: an error is logged and an
// invalid handle comes back, instead of an empty function being called during a later step.
TEST_F(TweenValues, PropertyTweensWithoutAccessorsAreRefused) {
    LogCapture capture;
    auto h = DoTo(*go, std::function<float()>{}, [](float) {}, 1.f, 0.5f);
    EXPECT_FALSE(h.IsValid());
    EXPECT_TRUE(capture.ContainsError("DoTo needs both a getter and a setter"));
    auto n = DoNumber(0, 1, 1, nullptr);
    EXPECT_FALSE(n.IsValid());
    EXPECT_TRUE(capture.ContainsError("DoNumber needs an update callback"));
}

using TweenKilling = TweenFixture;

// DoKill matches the exact target and returns how many tweens it stopped. The move and the scale
// both belong to the transform; the colour tween belongs to the component, so it runs on although
// they share an object. Killed tweens leave their values where they stood.
TEST_F(TweenKilling, KillingATargetFiresNoCompletionAndLeavesOtherTargets) {
    auto* painter = go->AddComponent<Painter>();
    int completions = 0;
    DoMove(tr, {1, 0, 0}, 0.5f).OnComplete([&] { ++completions; });
    DoScale(tr, 2.f, 0.5f).OnComplete([&] { ++completions; });
    auto colour = DoTo(*painter, [painter] { return painter->color; }, [painter](Color c) { painter->color = c; },
                       Color::Black(), 0.5f);
    Frames(10);
    Vec3 held = tr.Position();
    EXPECT_EQ(DoKill(tr), 2);
    Frames(30);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tr.Position(), held);
    EXPECT_FALSE(colour.IsActive());  // it finished on its own: a different target
    EXPECT_EQ(painter->color, Color::Black());
}

// With the complete flag, the end value is written and the callback fires before KillTarget
// returns, so no further frame is needed.
TEST_F(TweenKilling, KillingATargetWithCompleteJumpsToTheEnd) {
    int completions = 0;
    DoMove(tr, {1, 2, 0}, 0.5f).OnComplete([&] { ++completions; });
    Frames(3);
    EXPECT_EQ(e.tweens().KillTarget(tr, true), 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tr.Position(), Vec3(1, 2, 0));
    EXPECT_FALSE(e.tweens().IsTweening(tr));
}

// Destroying the object ends the tweens of its transform and of its component alike. The fade's
// lambdas hold a raw pointer to the component, so they must not be called once it is gone. The
// other object's tween is unaffected and reaches its end.
TEST_F(TweenKilling, ADestroyedTargetsTweensDieSilently) {
    auto* painter = go->AddComponent<Painter>();
    int completions = 0;
    auto move = DoMove(tr, {1, 0, 0}, 0.5f).OnComplete([&] { ++completions; });
    auto fade = DoFade(*painter, [painter] { return painter->color; }, [painter](Color c) { painter->color = c; },
                       0.f, 0.5f)
                    .OnComplete([&] { ++completions; });
    GameObject* other = e.CreateGameObject("other");
    auto survivor = DoMove(other->transform(), {1, 0, 0}, 0.5f);
    Frames(5);
    e.Destroy(go);
    Frames(1);  // destruction takes effect at the end of this frame
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(survivor.IsActive());
    Frames(40);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(e.tweens().ActiveCount(), 0);
    EXPECT_EQ(other->transform().Position(), Vec3(1, 0, 0));
}

// Delayed calls live in the same manager and are dropped along with the tweens. This one was due
// at frame 6 and is stopped after frame 2.
TEST_F(TweenKilling, KillAllStopsEverythingWithoutCallbacks) {
    int calls = 0;
    DoMove(tr, {1, 0, 0}, 0.5f).OnComplete([&] { ++calls; });
    DelayedCall(0.1f, [&] { ++calls; });
    Frames(2);
    e.tweens().KillAll();
    Frames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(e.tweens().ActiveCount(), 0);
}

using TweenCallbacks = TweenFixture;

// Tweens are stepped in the order they were started, so the first one's completion runs before the
// later one's update in the same frame. The handle is declared first because the callback captures
// it by reference, and it is filled before any frame runs.
TEST_F(TweenCallbacks, ATweenKilledByAnEarlierCallbackDoesNotRunThatUpdate) {
    std::vector<int64_t> laterUpdates;
    TweenHandle later;
    DoLocalMoveX(tr, 1.f, 0.1f).OnComplete([&] { later.Kill(); });
    GameObject* other = e.CreateGameObject("other");
    later = DoLocalMoveX(other->transform(), 5.f, 1.f).OnUpdate([&] { laterUpdates.push_back(e.time().frameCount); });
    bool laterCompleted = false;
    later.OnComplete([&] { laterCompleted = true; });
    Frames(60);
    // The first tween completes at frame 6; the later one ran frames 1-5 only.
    EXPECT_EQ(laterUpdates, (std::vector<int64_t>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(laterCompleted);
}

// The first tween lasts 3 frames and starts the number tween from its completion in frame 3. A
// tween added while the step is under way waits for the next one, so its first update is in frame
// 4.
TEST_F(TweenCallbacks, ATweenStartedInACallbackTakesItsFirstStepNextUpdate) {
    std::vector<int64_t> steps;
    DoLocalMoveX(tr, 1.f, 0.05f).OnComplete([&] {
        DoNumber(0, 1, 1, [&](float) { steps.push_back(e.time().frameCount); });
    });
    Frames(3);
    EXPECT_TRUE(steps.empty());
    Frames(2);
    EXPECT_EQ(steps, (std::vector<int64_t>{4, 5}));
}

// The callback can use self because no update runs before the assignment is done. After the kill
// in the third update, neither the remaining frames nor the end of the duration fire anything.
TEST_F(TweenCallbacks, ATweenThatKillsItselfInItsUpdateNeverFiresAgain) {
    int updates = 0, completions = 0;
    TweenHandle self;
    self = DoLocalMoveX(tr, 1.f, 0.5f)
               .OnUpdate([&] {
                   if (++updates == 3) self.Kill();
               })
               .OnComplete([&] { ++completions; });
    Frames(60);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completions, 0);
}

// One completion, at frame 6, changes the list of tweens while it is being stepped. The move and
// scale that follow in that same step have just lost their object and must be skipped, or they
// would write through a dead transform. The new number tween lasts 3 frames, giving 3 values that
// end on 1.
TEST_F(TweenCallbacks, ACallbackThatKillsAndStartsTweensAndDestroysTheTarget) {
    int completions = 0;
    std::vector<float> replacement;
    GameObject* other = e.CreateGameObject("other");
    DoLocalMoveX(other->transform(), 1.f, 0.1f).OnComplete([&] {
        DoKill(other->transform());               // its own target, itself included: already complete
        e.DestroyImmediate(go);                    // the object the next tweens write to
        DoNumber(0, 1, 0.05f, [&](float v) { replacement.push_back(v); });
    });
    DoLocalMove(tr, {3, 3, 0}, 0.5f).OnComplete([&] { ++completions; });
    DoScale(tr, 2.f, 0.5f).OnUpdate([&] { ++completions; });
    Frames(5);
    // The scale's update has counted once per frame so far; any later increase means a tween of
    // the destroyed object ran.
    int before = completions;
    Frames(40);
    EXPECT_EQ(completions, before);  // the dead object's tweens never ran again
    EXPECT_EQ(replacement.size(), 3u);
    EXPECT_EQ(replacement.back(), 1.f);
    EXPECT_EQ(e.tweens().ActiveCount(), 0);
}

// The update callback runs before completion within a step, so the tween has to check again after
// it whether its target still exists. Update 30 is also the final one, the case where completion
// would otherwise follow at once.
TEST_F(TweenCallbacks, DestroyInsideAnUpdateCallbackStopsTheTweenWithoutCompletion) {
    int completions = 0;
    int updates = 0;
    // Destroyed in the update that reaches the end: still no completion.
    DoLocalMoveX(tr, 1.f, 0.5f)
        .OnUpdate([&] {
            if (++updates == 30) e.DestroyImmediate(go);
        })
        .OnComplete([&] { ++completions; });
    Frames(40);
    EXPECT_EQ(updates, 30);
    EXPECT_EQ(completions, 0);
}

// Assigning a new completion from inside the running one would destroy its captures if the running
// callback were held only in that slot, and the next lines still use them. The replacement is not
// called either: the order holds 1 and 2, without 99.
TEST_F(TweenCallbacks, ACompletionMayReplaceItselfAndChainAnotherTween) {
    std::vector<int> order;
    TweenHandle h;
    h = DoLocalMoveX(tr, 1.f, 0.1f).OnComplete([&] {
        order.push_back(1);
        h.OnComplete([&] { order.push_back(99); });  // too late to matter, but must not break the call
        DoLocalMoveX(tr, 2.f, 0.1f).OnComplete([&] { order.push_back(2); });
    });
    Frames(20);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(tr.LocalPosition().x, 2.f);
}

using DelayedCalls = TweenFixture;

// Frozen scaled time does not hold back the default call, which fires at frame 30. The one given
// false counts scaled time: from frame 40 on, at half speed, its 0.25 s take 30 frames, so it
// fires at frame 70. The minus sign tells the two apart in the list.
TEST_F(DelayedCalls, RunInRealTimeByDefault) {
    e.time().timeScale = 0.f;
    std::vector<int64_t> fired;
    DelayedCall(0.5f, [&] { fired.push_back(e.time().frameCount); });
    DelayedCall(0.25f, [&] { fired.push_back(-e.time().frameCount); }, false);
    Frames(40);
    EXPECT_EQ(fired, (std::vector<int64_t>{30}));
    e.time().timeScale = 0.5f;
    Frames(30);
    EXPECT_EQ(fired, (std::vector<int64_t>{30, -70}));
}

// A delayed call has no object of its own to follow, so SetTarget ties it to one. It was due at
// frame 12; the object goes after frame 2 and takes the call with it.
TEST_F(DelayedCalls, BoundToATargetDieWithIt) {
    int fired = 0;
    DelayedCall(0.2f, [&] { ++fired; }).SetTarget(*go);
    Frames(2);
    e.Destroy(go);
    Frames(20);
    EXPECT_EQ(fired, 0);
}

}  // namespace
