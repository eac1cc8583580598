// Uniform draws written out by hand so sequences are the same with every standard library.
#include "engine/core/Random.h"

namespace engine {

Random& Random::Global() {
    static Random instance(1);
    return instance;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps the draw unbiased.
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t v;
    do {
        v = rng_();
    } while (v >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(v % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // 24 random bits over [0, 2^24] inclusive, so both ends can come up.
    uint64_t v = rng_() % ((1ull << 24) + 1);
    double t = static_cast<double>(v) / static_cast<double>(1ull << 24);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * t);
}

}  // namespace engine
