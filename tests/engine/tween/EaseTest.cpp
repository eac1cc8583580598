// Easing curves sampled at known points, the flash family's count and power, and the Penner curves
// against an independent implementation.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>
#include <tweeny/easing.h>

#include <array>
#include <functional>
#include <string>

using namespace engine;

namespace {

struct EaseCase {
    const char* name;
    EaseType type;
    float param;  // 0: the curve's default
    std::array<float, 5> expected;  // at t = 0, .25, .5, .75, 1
};

constexpr std::array<float, 5> kT{0.f, 0.25f, 0.5f, 0.75f, 1.f};

// Values worked out from the formulas themselves, not from this implementation.
const EaseCase kCases[] = {
    {"Linear", EaseType::Linear, 0, {0.f, 0.25f, 0.5f, 0.75f, 1.f}},
    {"InQuad", EaseType::InQuad, 0, {0.f, 0.0625f, 0.25f, 0.5625f, 1.f}},
    {"OutQuad", EaseType::OutQuad, 0, {0.f, 0.4375f, 0.75f, 0.9375f, 1.f}},
    {"InSine", EaseType::InSine, 0, {0.f, 0.076120f, 0.292893f, 0.617317f, 1.f}},
    {"OutSine", EaseType::OutSine, 0, {0.f, 0.382683f, 0.707107f, 0.923880f, 1.f}},
    {"InOutSine", EaseType::InOutSine, 0, {0.f, 0.146447f, 0.5f, 0.853553f, 1.f}},
    {"InBack", EaseType::InBack, kBackOvershoot, {0.f, -0.064137f, -0.087698f, 0.182590f, 1.f}},
    {"OutBack", EaseType::OutBack, kBackOvershoot, {0.f, 0.817410f, 1.087697f, 1.064137f, 1.f}},
    {"InOutCirc", EaseType::InOutCirc, 0, {0.f, 0.066987f, 0.5f, 0.933013f, 1.f}},
    // One flash: flash is linear, in-flash in-quad, out-flash out-quad.
    {"Flash1", EaseType::Flash, 1, {0.f, 0.25f, 0.5f, 0.75f, 1.f}},
    {"InFlash1", EaseType::InFlash, 1, {0.f, 0.0625f, 0.25f, 0.5625f, 1.f}},
    {"OutFlash1", EaseType::OutFlash, 1, {0.f, 0.4375f, 0.75f, 0.9375f, 1.f}},
    // Two: up and back down to the start.
    {"Flash2", EaseType::Flash, 2, {0.f, 0.5f, 1.f, 0.5f, 0.f}},
    {"InFlash2", EaseType::InFlash, 2, {0.f, 0.25f, 1.f, 0.25f, 0.f}},
    {"OutFlash2", EaseType::OutFlash, 2, {0.f, 0.75f, 1.f, 0.75f, 0.f}},
    // Three: up, down, up again; the falling flash runs u = 1 - s.
    {"Flash3", EaseType::Flash, 3, {0.f, 0.75f, 0.5f, 0.25f, 1.f}},
    {"InFlash3", EaseType::InFlash, 3, {0.f, 0.5625f, 0.25f, 0.0625f, 1.f}},
    {"OutFlash3", EaseType::OutFlash, 3, {0.f, 0.9375f, 0.75f, 0.4375f, 1.f}},
    {"Flash4", EaseType::Flash, 4, {0.f, 1.f, 0.f, 1.f, 0.f}},
};

TEST(Ease, SampledValuesFollowTheFormulas) {
    for (const auto& c : kCases) {
        for (size_t i = 0; i < kT.size(); ++i) {
            float param = c.param != 0 ? c.param : DefaultEaseParam(c.type);
            EXPECT_NEAR(Ease(c.type, kT[i], param, 0.f), c.expected[i], 2e-6f) << c.name << " at t=" << kT[i];
        }
    }
}

TEST(Ease, DefaultsAreBackOvershootAndOneFlash) {
    EXPECT_FLOAT_EQ(DefaultEaseParam(EaseType::OutBack), 1.70158f);
    EXPECT_FLOAT_EQ(DefaultEaseParam(EaseType::InBack), 1.70158f);
    EXPECT_FLOAT_EQ(DefaultEaseParam(EaseType::Flash), 1.f);
    EXPECT_FLOAT_EQ(Ease(EaseType::OutBack, 0.5f), Ease(EaseType::OutBack, 0.5f, 1.70158f, 0.f));
    EXPECT_FLOAT_EQ(Ease(EaseType::InFlash, 0.3f), 0.09f);
    // Out-back overshoots by about 10 %.
    float peak = 0.f;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Ease(EaseType::OutBack, i / 1000.f));
    EXPECT_NEAR(peak, 1.1f, 0.002f);
}

TEST(Ease, EndpointsAreExact) {
    for (const auto& c : kCases) {
        EXPECT_EQ(Ease(c.type, 0.f, c.param != 0 ? c.param : DefaultEaseParam(c.type), 0.f), 0.f) << c.name;
    }
    for (EaseType t : {EaseType::Linear, EaseType::InQuad, EaseType::OutQuad, EaseType::InSine, EaseType::OutSine,
                       EaseType::InOutSine, EaseType::InBack, EaseType::OutBack, EaseType::InOutCirc})
        EXPECT_EQ(Ease(t, 1.f), 1.f) << static_cast<int>(t);
}

TEST(Ease, CustomOvershootChangesTheBack) {
    // s = 0: no overshoot, in-back becomes t^3.
    EXPECT_NEAR(Ease(EaseType::InBack, 0.5f, 0.f, 0.f), 0.125f, 1e-6f);
    EXPECT_NEAR(Ease(EaseType::OutBack, 0.5f, 0.f, 0.f), 0.875f, 1e-6f);
    EXPECT_GT(Ease(EaseType::OutBack, 0.7f, 3.f, 0.f), Ease(EaseType::OutBack, 0.7f, 1.70158f, 0.f));
}

TEST(Ease, FlashPowerDampsOrGrowsThePairsOfAnEvenCount) {
    // Four flashes: two pairs, peaks at t = .25 and .75.
    EXPECT_NEAR(Ease(EaseType::Flash, 0.25f, 4.f, 1.f), 1.f, 1e-6f);
    EXPECT_NEAR(Ease(EaseType::Flash, 0.75f, 4.f, 1.f), 0.5f, 1e-6f);
    EXPECT_NEAR(Ease(EaseType::Flash, 0.75f, 4.f, 0.5f), 0.75f, 1e-6f);
    EXPECT_NEAR(Ease(EaseType::Flash, 0.25f, 4.f, -1.f), 0.5f, 1e-6f);
    EXPECT_NEAR(Ease(EaseType::Flash, 0.75f, 4.f, -1.f), 1.f, 1e-6f);
    // Every pair still returns to the start.
    EXPECT_NEAR(Ease(EaseType::Flash, 0.5f, 4.f, 1.f), 0.f, 1e-6f);
    EXPECT_NEAR(Ease(EaseType::OutFlash, 1.f, 4.f, 0.7f), 0.f, 1e-6f);
    // Odd counts ignore the power.
    EXPECT_FLOAT_EQ(Ease(EaseType::Flash, 0.9f, 3.f, 1.f), Ease(EaseType::Flash, 0.9f, 3.f, 0.f));
}

// The Penner curves against tweeny's own versions over a dense sample: a typo in one formula shows here.
TEST(Ease, PennerCurvesMatchAnIndependentImplementation) {
    using tweeny::easing;
    struct Pair {
        EaseType type;
        std::function<float(float)> reference;
    };
    const Pair pairs[] = {
        {EaseType::Linear, [](float t) { return easing::linear.run(t, 0.f, 1.f); }},
        {EaseType::InQuad, [](float t) { return easing::quadraticIn.run(t, 0.f, 1.f); }},
        {EaseType::OutQuad, [](float t) { return easing::quadraticOut.run(t, 0.f, 1.f); }},
        {EaseType::InSine, [](float t) { return easing::sinusoidalIn.run(t, 0.f, 1.f); }},
        {EaseType::OutSine, [](float t) { return easing::sinusoidalOut.run(t, 0.f, 1.f); }},
        {EaseType::InOutSine, [](float t) { return easing::sinusoidalInOut.run(t, 0.f, 1.f); }},
        {EaseType::InBack, [](float t) { return easing::backIn.run(t, 0.f, 1.f); }},
        {EaseType::OutBack, [](float t) { return easing::backOut.run(t, 0.f, 1.f); }},
        {EaseType::InOutCirc, [](float t) { return easing::circularInOut.run(t, 0.f, 1.f); }},
    };
    for (const auto& p : pairs)
        for (int i = 0; i <= 100; ++i) {
            float t = i / 100.f;
            EXPECT_NEAR(Ease(p.type, t), p.reference(t), 2e-5f) << static_cast<int>(p.type) << " t=" << t;
        }
}

}  // namespace
