// Choosing the screen for an output's shape.
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The nearest even whole number, so that the two margins are whole logical pixels.
float Even(float v) { return 2.f * std::round(v * 0.5f); }

}  // namespace

Screen Screen::OfSize(float width, float height) {
    if (!(width > 0.f) || !(height > 0.f)) return Screen();
    return Screen(std::clamp(Even(width), kSafeWidth, kMaxWidth), std::clamp(Even(height), kSafeHeight, kMaxHeight));
}

Screen Screen::ForOutput(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) return Screen();
    const float w = static_cast<float>(outputWidth), h = static_cast<float>(outputHeight);
    // Taller than the safe area's shape: its width, the output's height for it; else the other way round.
    if (w * kSafeHeight <= h * kSafeWidth) return OfSize(kSafeWidth, kSafeWidth * h / w);
    return OfSize(kSafeHeight * w / h, kSafeHeight);
}

}  // namespace engine
