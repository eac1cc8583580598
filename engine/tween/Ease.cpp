// The easing formulas our tweens follow, including the flash family with its count and power.
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Flash(EaseType type, float t, float param, float power) {
    // The count is rounded and held to at least 1, so a zero or negative param still gives one
    // segment.
    int n = std::max(1, static_cast<int>(std::lround(param)));
    if (t <= 0.f) return 0.f;
    t = std::min(t, 1.f);
    float scaled = t * static_cast<float>(n);
    // The range is cut into n segments and k is the 1-based one holding t. Ceil gives a boundary
    // to the segment before it: with n = 2, t = 0.5 yields k = 1 and s = 1, exactly the peak.
    int k = std::clamp(static_cast<int>(std::ceil(scaled)), 1, n);
    float s = scaled - static_cast<float>(k - 1);
    // Odd segments rise and even ones fall, so both halves of a pair share the same curve,
    // mirrored.
    float u = (k % 2 == 1) ? s : 1.f - s;
    float g = u;
    if (type == EaseType::InFlash) g = u * u;
    if (type == EaseType::OutFlash) g = u * (2.f - u);
    if (power == 0.f || n % 2 != 0) return g;
    float p = std::clamp(power, -1.f, 1.f);
    float pairs = static_cast<float>(n / 2);
    float pair = static_cast<float>((k - 1) / 2);
    // With n = 4 and power 0.5 the first pair keeps weight 1 and the second gets 0.75; power -0.5
    // swaps the two.
    float weight = p > 0.f ? 1.f - p * pair / pairs : 1.f + p * (pairs - 1.f - pair) / pairs;
    return g * weight;
}

}  // namespace

float DefaultEaseParam(EaseType type) {
    switch (type) {
        case EaseType::InBack:
        case EaseType::OutBack:
            return kBackOvershoot;
        case EaseType::Flash:
        case EaseType::InFlash:
        case EaseType::OutFlash:
            return 1.f;
        default:
            return 0.f;
    }
}

float Ease(EaseType type, float t) { return Ease(type, t, DefaultEaseParam(type), 0.f); }

float Ease(EaseType type, float t, float param, float power) {
    switch (type) {
        case EaseType::Linear:
            return t;
        case EaseType::InQuad:
            return t * t;
        case EaseType::OutQuad:
            return t * (2.f - t);
        case EaseType::InSine:
            // Returning 1 outright keeps float cosine error out of the end value and holds it for
            // any t past 1.
            return t >= 1.f ? 1.f : 1.f - std::cos(kPi * t / 2.f);
        case EaseType::OutSine:
            return t >= 1.f ? 1.f : std::sin(kPi * t / 2.f);
        case EaseType::InOutSine:
            return t >= 1.f ? 1.f : -(std::cos(kPi * t) - 1.f) / 2.f;
        case EaseType::InBack:
            // With the default overshoot, t = 0.5 gives about -0.088, a dip below the start.
            return t == 1.f ? 1.f : t * t * ((param + 1.f) * t - param);
        case EaseType::OutBack: {
            float u = t - 1.f;
            return u * u * ((param + 1.f) * u + param) + 1.f;
        }
        case EaseType::InOutCirc: {
            // Outside [0, 1] the root has no value; clamp so an overshooting sequence stays finite.
            float c = std::clamp(t, 0.f, 1.f);
            if (c < 0.5f) return (1.f - std::sqrt(1.f - (2.f * c) * (2.f * c))) / 2.f;
            float v = 2.f * c - 2.f;
            return (std::sqrt(1.f - v * v) + 1.f) / 2.f;
        }
        case EaseType::Flash:
        case EaseType::InFlash:
        case EaseType::OutFlash:
            return Flash(type, t, param, power);
    }
    // Reached only by a value that matches no enumerator, which then acts as linear.
    return t;
}

}  // namespace engine
