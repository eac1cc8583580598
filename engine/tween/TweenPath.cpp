// Shake and punch paths: segment lengths, magnitudes and directions, evaluated by progress.
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// Builds paths of offsets around a start value and reads them back by progress. Shake and Punch
// choose a segment count, then push one weight and one offset per segment; SetLengths turns the
// weights into cumulative end fractions. This keeps ends_ and offsets_ parallel, which Evaluate
// relies on when it finds a segment by its end and eases from the previous offset to that
// segment's own.
int TweenPath::SegmentCount(int vibrato, float duration) {
    // The small slack keeps products such as 10 * 0.7f (6.9999995) from losing a segment.
    double product = static_cast<double>(std::max(0, vibrato)) * std::max(0.f, duration);
    // Two is the least that leaves room for one real offset before the closing zero.
    return std::max(2, static_cast<int>(std::floor(product + 1e-4)));
}

// Weights 1, 2, 3 become ends of 1/6, 1/2 and 1. The list must not be empty and its sum must be
// positive; both builders pass at least two weights of 1 or more.
void TweenPath::SetLengths(const std::vector<float>& weights) {
    double sum = 0.0;
    for (float w : weights) sum += w;
    ends_.clear();
    double acc = 0.0;
    for (float w : weights) {
        acc += w;
        ends_.push_back(static_cast<float>(acc / sum));
    }
    // Pins the end against rounding, so any t below 1 falls inside some segment.
    ends_.back() = 1.f;
}

TweenPath TweenPath::Shake(float strength, float duration, int vibrato, float randomness, bool fadeOut,
                           Random& random) {
    return ShakeImpl(std::fabs(strength), nullptr, duration, vibrato, randomness, fadeOut, random);
}

TweenPath TweenPath::Shake(Vec3 strength, float duration, int vibrato, float randomness, bool fadeOut,
                           Random& random) {
    // Absolute values keep each clamp range in order for negative strengths. A strength of (3, 4,
    // 0) gives magnitude 5, with x held within 3 and y within 4.
    Vec3 limit{std::fabs(strength.x), std::fabs(strength.y), std::fabs(strength.z)};
    return ShakeImpl(strength.Length(), &limit, duration, vibrato, randomness, fadeOut, random);
}

TweenPath TweenPath::ShakeImpl(float magnitude, const Vec3* axisLimit, float duration, int vibrato,
                               float randomness, bool fadeOut, Random& random) {
    TweenPath path;
    int n = SegmentCount(vibrato, duration);
    std::vector<float> weights;
    float angle = random.Range(0.f, 360.f);
    float spread = std::clamp(std::fabs(randomness), 0.f, 180.f);
    for (int i = 0; i < n; ++i) {
        weights.push_back(fadeOut ? static_cast<float>(i + 1) : 1.f);
        if (i == n - 1) {
            // The weight is already pushed, so both lists keep equal length.
            path.offsets_.push_back(Vec3{});
            break;
        }
        // With a spread of 0 the path swings back and forth along a single line.
        if (i > 0) angle += 180.f + random.Range(-spread, spread);
        float fade = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(n) : 1.f;
        float radians = angle * std::numbers::pi_v<float> / 180.f;
        Vec3 offset = Vec3{std::cos(radians), std::sin(radians), 0.f} * (magnitude * fade);
        if (axisLimit) {
            // The limits shrink with the magnitude; fixed ones would clip late, weaker swings less
            // than early ones.
            Vec3 lim = *axisLimit * fade;
            offset = {std::clamp(offset.x, -lim.x, lim.x), std::clamp(offset.y, -lim.y, lim.y),
                      std::clamp(offset.z, -lim.z, lim.z)};
        }
        path.offsets_.push_back(offset);
    }
    path.SetLengths(weights);
    path.segmentEase_ = EaseType::Linear;
    return path;
}

TweenPath TweenPath::Punch(Vec3 punch, float duration, int vibrato, float elasticity) {
    TweenPath path;
    int n = SegmentCount(vibrato, duration);
    float strength = punch.Length();
    Vec3 dir = punch.Normalized();
    float e = std::clamp(elasticity, 0.f, 1.f);
    std::vector<float> weights;
    for (int i = 0; i < n; ++i) {
        weights.push_back(static_cast<float>(i + 1));
        // A punch of length 10 over five segments with elasticity 0.5 visits 10, -4, 6, -2 and 0
        // along its direction.
        float magnitude = strength * (1.f - static_cast<float>(i) / static_cast<float>(n));
        if (i == n - 1)
            path.offsets_.push_back(Vec3{});
        else if (i == 0)
            path.offsets_.push_back(punch);
        else if (i % 2 == 1)
            path.offsets_.push_back(-dir * std::min(strength, magnitude * e));
        else
            path.offsets_.push_back(dir * std::min(strength, magnitude));
    }
    path.SetLengths(weights);
    path.segmentEase_ = EaseType::OutQuad;
    return path;
}

Vec3 TweenPath::Evaluate(float t) const {
    if (offsets_.empty()) return {};
    if (t >= 1.f) return offsets_.back();
    t = std::max(0.f, t);
    // Picks the first end beyond t, so a t exactly on a boundary opens the next segment at local
    // 0, which is the offset just reached. With ends 0.25, 0.5 and 1, t = 0.375 selects segment 1
    // at local 0.5.
    size_t i = static_cast<size_t>(std::upper_bound(ends_.begin(), ends_.end(), t) - ends_.begin());
    if (i >= offsets_.size()) return offsets_.back();
    float begin = i == 0 ? 0.f : ends_[i - 1];
    float length = ends_[i] - begin;
    float local = length > 0.f ? (t - begin) / length : 1.f;
    Vec3 from = i == 0 ? Vec3{} : offsets_[i - 1];
    return from + (offsets_[i] - from) * engine::Ease(segmentEase_, local);
}

}  // namespace engine
