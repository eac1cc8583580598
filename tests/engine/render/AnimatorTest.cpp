// Animator states: lengths, switching, looping, the return to the default state, and that only the
// visual child moves.
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Drives an Animator with fixed ticks of 1/60 s and reads back its state name, its normalised time
// and the transforms it writes. Rig builds an engine with an owner, a child to animate and an
// Animator on the owner; a test calls Play, then Run, and checks what the ticks did. Time moves
// only through Engine::Tick, so progress follows from the tick count: 30 ticks take Attack, 0.6 s
// long, to about 0.83. The last test builds its own engine to show an Animator with no child to
// move.
constexpr float kStep = 1.f / 60.f;

struct Rig {
    Engine e;
    GameObject* owner = nullptr;
    GameObject* visual = nullptr;
    Animator* animator = nullptr;

    Rig() {
        owner = e.CreateGameObject("pet");
        visual = e.CreateGameObject("visual", &owner->transform());
        // A rest height other than zero, so a pose reset to the origin cannot pass for the rest
        // pose.
        visual->transform().SetLocalPosition({0.f, 0.5f, 0.f});
        animator = owner->AddComponent<Animator>();
    }
    void Run(float seconds) {
        // Rounds to the nearest whole tick: 0.15 s is 9 ticks, and without the 0.5 a quotient a
        // hair under 9 would be cut to 8.
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) e.Tick(kStep);
    }
};

TEST(AnimatorStates, BuiltInStatesHaveTheirLengthsAndIdleIsCurrent) {
    Rig r;
    struct Case {
        const char* name;
        float length;
        bool loop;
    };
    const Case cases[] = {{"Idle", 1.f, true}, {"Attack", 0.6f, false}, {"Roll", 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(r.animator->Play(c.name));
        EXPECT_EQ(r.animator->CurrentStateName(), c.name);
        EXPECT_FLOAT_EQ(r.animator->CurrentStateLength(), c.length);
        EXPECT_EQ(r.animator->CurrentStateLoops(), c.loop);
    }
    // A second rig, since the loop left the first one in Roll.
    Rig fresh;
    EXPECT_EQ(fresh.animator->CurrentStateName(), "Idle");
}

TEST(AnimatorStates, NonLoopingStateReturnsToTheDefaultAfterItsLength) {
    Rig r;
    r.e.Tick(kStep);
    r.animator->Play("Attack");
    r.Run(0.5f);
    EXPECT_EQ(r.animator->CurrentStateName(), "Attack");
    // The tolerance of 0.05 is 0.03 s of Attack, a little under two ticks.
    EXPECT_NEAR(r.animator->NormalizedTime(), 0.5f / 0.6f, 0.05f);
    // Brings the total to 0.65 s, past the 0.6 s length.
    r.Run(0.15f);
    EXPECT_EQ(r.animator->CurrentStateName(), "Idle");

    // A state added by code and a different default.
    ASSERT_TRUE(r.animator->AddState({"Hurt", 0.25f, false, Animator::Spin(0.1f)}));
    ASSERT_TRUE(r.animator->AddState({"Sleep", 2.f, true, Animator::Bob(0.02f)}));
    ASSERT_TRUE(r.animator->SetDefaultState("Sleep"));
    r.animator->Play("Hurt");
    EXPECT_FLOAT_EQ(r.animator->CurrentStateLength(), 0.25f);
    // 0.3 s is past Hurt's 0.25 s, and the return goes to the new default, not to Idle.
    r.Run(0.3f);
    EXPECT_EQ(r.animator->CurrentStateName(), "Sleep");
}

TEST(AnimatorStates, LoopingStateWrapsAndPlayRestarts) {
    Rig r;
    r.e.Tick(kStep);
    r.animator->Play("Idle");
    r.Run(1.25f);
    EXPECT_EQ(r.animator->CurrentStateName(), "Idle");
    // 1.25 s of a 1 s loop wraps to 0.25.
    EXPECT_NEAR(r.animator->NormalizedTime(), 0.25f, 0.03f);
    // Playing the state that is already current must start it over, not be skipped as no change.
    r.animator->Play("Idle");
    EXPECT_FLOAT_EQ(r.animator->NormalizedTime(), 0.f);
}

TEST(AnimatorStates, BadStatesAndUnknownNamesAreRefusedAndLogged) {
    Rig r;
    LogCapture capture;
    // Roll is not the default, so a refused Play that fell back to Idle would be noticed.
    r.animator->Play("Roll");
    EXPECT_FALSE(r.animator->Play("Dance"));
    EXPECT_EQ(r.animator->CurrentStateName(), "Roll");
    EXPECT_TRUE(capture.ContainsError("no state \"Dance\""));
    EXPECT_FALSE(r.animator->AddState({"Zero", 0.f, true, {}}));
    EXPECT_FALSE(r.animator->AddState({"", 1.f, true, {}}));
    EXPECT_FALSE(r.animator->SetDefaultState("Dance"));
    EXPECT_FALSE(r.animator->HasState("Zero"));
    // One error for each refusal: the unknown Play, the two AddState calls and SetDefaultState.
    // HasState asks about a missing state without logging.
    EXPECT_EQ(capture.Errors().size(), 4u);
}

TEST(AnimatorPlayback, MovesOnlyTheVisualChildAndRestoresItsRestPose) {
    Rig r;
    r.e.Tick(kStep);
    // The Animator must neither reset this position nor add its own motion to it.
    r.owner->transform().SetLocalPosition({2.f, 3.f, 0.f});  // as a tween would
    r.animator->Play("Attack");
    r.Run(0.4f);  // past the crouch, in the lunge
    EXPECT_EQ(r.owner->transform().LocalPosition(), Vec3(2.f, 3.f, 0.f));
    EXPECT_GT(r.visual->transform().LocalPosition().x, 0.3f);  // lunged forward (+x)
    EXPECT_FLOAT_EQ(r.visual->transform().LocalPosition().y, 0.5f);

    r.animator->Play("Roll");
    r.Run(0.25f);
    // 0.25 s is half of Roll and half a turn in negative z; an angle wrapped to +180 would fail.
    EXPECT_NEAR(r.visual->transform().LocalEulerAngles().z, -180.f, 15.f);
    EXPECT_GT(r.visual->transform().LocalPosition().y, 0.5f);  // hopping

    // Disabling puts the rest pose back at once, with no tick in between, even though Roll is only
    // halfway.
    r.animator->SetEnabled(false);
    EXPECT_EQ(r.visual->transform().LocalPosition(), Vec3(0.f, 0.5f, 0.f));
    EXPECT_EQ(r.visual->transform().LocalScale(), Vec3::One());
    EXPECT_EQ(r.visual->transform().LocalEulerAngles(), Vec3::Zero());
}

TEST(AnimatorPlayback, IdleBreathesAroundTheRestPose) {
    Rig r;
    r.e.Tick(kStep);
    // The starting values lie far outside the real range, so the first sample replaces them.
    float minY = 10.f, maxY = -10.f, minSy = 10.f, maxSy = -10.f;
    // 60 ticks cover one whole Idle loop of 1 s, so both extremes are met.
    for (int i = 0; i < 60; ++i) {
        r.e.Tick(kStep);
        minY = std::min(minY, r.visual->transform().LocalPosition().y);
        maxY = std::max(maxY, r.visual->transform().LocalPosition().y);
        minSy = std::min(minSy, r.visual->transform().LocalScale().y);
        maxSy = std::max(maxSy, r.visual->transform().LocalScale().y);
    }
    // Height only rises from the rest value, while the y scale goes to both sides of 1.
    EXPECT_NEAR(minY, 0.5f, 0.01f);
    EXPECT_GT(maxY, 0.55f);
    EXPECT_LT(minSy, 0.98f);
    EXPECT_GT(maxSy, 1.02f);
}

TEST(AnimatorPlayback, WithoutAVisualStatesStillRunAndTheOwnerIsNeverMoved) {
    Engine e;
    GameObject* owner = e.CreateGameObject("die");
    auto* a = owner->AddComponent<Animator>();
    EXPECT_EQ(a->Visual(), nullptr);
    LogCapture capture;
    a->SetVisual(owner);
    EXPECT_TRUE(capture.ContainsError("cannot use its own object"));
    a->Play("Roll");
    // 40 ticks are 0.67 s, past Roll's 0.5 s, so the state ends on time with nothing to show it
    // on.
    for (int i = 0; i < 40; ++i) e.Tick(kStep);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_EQ(owner->transform().LocalEulerAngles(), Vec3::Zero());

    GameObject* late = e.CreateGameObject("body", &owner->transform());
    // A child made after the Animator can still be handed over, and the next Play moves it.
    a->SetVisual(late);
    a->Play("Roll");
    e.Tick(0.1f);
    EXPECT_NE(late->transform().LocalEulerAngles().z, 0.f);
}

}  // namespace
