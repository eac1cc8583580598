// The one seedable random source. Nothing else in the program draws random numbers.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : rng_(seed), seed_(seed) {}

    // The process-wide source (seeded by --seed); tests may reseed it.
    static Random& Global();

    void Seed(uint64_t seed) {
        rng_.seed(seed);
        seed_ = seed;
    }
    // The seed last given; a recording names it so its replay draws the same numbers.
    uint64_t LastSeed() const { return seed_; }
    // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A real in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // A real in [0, 1].
    float Value() { return Range(0.f, 1.f); }

private:
    std::mt19937_64 rng_;
    uint64_t seed_;
};

}  // namespace engine
