// A path of offsets from a start value in segments of given lengths: the shape of shakes and punches.
#pragma once

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Vec3.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenPath {
public:
    TweenPath() = default;

    // Segments N = max(2, floor(vibrato * duration)). With fadeOut segment i lasts in proportion to i + 1
    // and has magnitude strength * (1 - i/N); without it the segments are equal and full strength. The
    // first direction is random in the xy plane; each next one turns by 180 degrees plus or minus up to
    // randomness degrees. The last offset is zero, so the path ends on its start. Segments are linear.
    static TweenPath Shake(float strength, float duration, int vibrato, float randomness, bool fadeOut,
                           Random& random);
    // As above with a magnitude of |strength| and each axis clamped to its own strength (times the fade).
    static TweenPath Shake(Vec3 strength, float duration, int vibrato, float randomness, bool fadeOut,
                           Random& random);
    // Segments N as for shakes, lengths in proportion to i + 1, magnitudes |punch| * (1 - i/N). Offsets:
    // the punch; then on odd i back past the start by min(|punch|, magnitude * elasticity), on even i
    // forward by min(|punch|, magnitude); the last is zero. Each segment is out-quad.
    static TweenPath Punch(Vec3 punch, float duration, int vibrato, float elasticity);

    static int SegmentCount(int vibrato, float duration);

    // The offset at overall progress t, clamped to [0, 1]; exactly the last offset at t >= 1.
    Vec3 Evaluate(float t) const;

    const std::vector<Vec3>& Offsets() const { return offsets_; }
    // The end of each segment as a fraction of the whole; the last is 1.
    const std::vector<float>& Ends() const { return ends_; }

private:
    static TweenPath ShakeImpl(float magnitude, const Vec3* axisLimit, float duration, int vibrato,
                               float randomness, bool fadeOut, Random& random);
    void SetLengths(const std::vector<float>& weights);

    std::vector<Vec3> offsets_;
    std::vector<float> ends_;
    EaseType segmentEase_ = EaseType::Linear;
};

}  // namespace engine
