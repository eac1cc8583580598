// The logical screen: the 720 x 1280 safe area every layout is designed for, and the screen around it,
// which follows the output's shape. A taller output (up to 9 : 21) makes the screen taller, a wider one
// (up to 3 : 4) makes it wider, by the same margin on both sides; past those shapes the screen stops
// growing and the output shows bars. Logical coordinates stay the safe area's (origin at its bottom-left,
// y up), so the screen's margins lie at negative coordinates and past the safe area's far edges, and a
// point given in the safe area's coordinates (a script's tap, a recording) is the same spot at any shape.
#pragma once

#include "engine/core/Vec2.h"
#include "engine/render/Rect.h"

namespace engine {

class Screen {
public:
    static constexpr float kSafeWidth = 720.f;
    static constexpr float kSafeHeight = 1280.f;
    static constexpr Vec2 kSafeSize{kSafeWidth, kSafeHeight};
    static constexpr Vec2 kSafeCentre{kSafeWidth * 0.5f, kSafeHeight * 0.5f};
    static constexpr Rect kSafeArea{0.f, 0.f, kSafeWidth, kSafeHeight};
    // The tallest screen (9 : 21) and the widest (3 : 4).
    static constexpr float kMaxHeight = 1680.f;
    static constexpr float kMaxWidth = 960.f;

    // The safe area alone.
    constexpr Screen() = default;
    // The screen for an output of that many pixels: as wide (or as tall) as the safe area, and extended
    // in the other direction to the output's shape, within the limits, in whole even logical pixels so
    // that each margin is whole. An output with no size gives the safe area.
    static Screen ForOutput(int outputWidth, int outputHeight);
    // A screen of that logical size, each side kept within the safe area's and the limits (and even).
    static Screen OfSize(float width, float height);

    constexpr float Width() const { return width_; }
    constexpr float Height() const { return height_; }
    constexpr Vec2 Size() const { return {width_, height_}; }
    // The margin left and right of the safe area, and below and above it.
    constexpr Vec2 Margin() const { return {(width_ - kSafeWidth) * 0.5f, (height_ - kSafeHeight) * 0.5f}; }
    // The whole screen in the safe area's coordinates.
    constexpr Rect Bounds() const {
        return {-(width_ - kSafeWidth) * 0.5f, -(height_ - kSafeHeight) * 0.5f, width_, height_};
    }
    constexpr bool IsSafeAreaOnly() const { return width_ == kSafeWidth && height_ == kSafeHeight; }

    constexpr bool operator==(const Screen& o) const { return width_ == o.width_ && height_ == o.height_; }
    constexpr bool operator!=(const Screen& o) const { return !(*this == o); }

private:
    constexpr Screen(float w, float h) : width_(w), height_(h) {}

    float width_ = kSafeWidth;
    float height_ = kSafeHeight;
};

}  // namespace engine
