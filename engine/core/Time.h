// The frame's time, written by the engine once per frame and read by everything else.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    double time = 0.0;           // scaled seconds since start
    double unscaledTime = 0.0;   // real seconds since start
    float deltaTime = 0.f;       // scaled step of this frame
    float unscaledDeltaTime = 0.f;
    float timeScale = 1.f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;  // a long stall never runs more fixed steps than this covers
    double fixedTime = 0.0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
