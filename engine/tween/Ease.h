// Easing curves: f(t) over one cycle, t in [0, 1], f(0) = 0 and f(1) = 1 (even-count flashes end at 0).
#pragma once

namespace engine {

enum class EaseType {
    Linear,
    InQuad,
    OutQuad,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutCirc,
    Flash,
    InFlash,
    OutFlash,
};

inline constexpr float kBackOvershoot = 1.70158f;

// The curve's own parameter when none is given: the overshoot for back eases, the flash count (1) for
// the flash family, 0 for the rest.
float DefaultEaseParam(EaseType type);

// With the default parameter and no power.
float Ease(EaseType type, float t);

// param is the overshoot s of the back eases or the flash count N; the other curves ignore it.
// power damps the flashes: with p > 0 the flash pair j of N/2 (0-based) is scaled by 1 - p*j/(N/2) so
// the flashes fade, with p < 0 by 1 - |p|*(N/2 - 1 - j)/(N/2) so they grow; |p| is clamped to 1.
// Power applies to even N only, where every pair returns to the start; odd counts ignore it.
float Ease(EaseType type, float t, float param, float power);

}  // namespace engine
