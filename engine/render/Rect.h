// An axis-aligned rectangle in logical screen pixels (origin bottom-left, y up) or world units.
#pragma once

#include "engine/core/Vec2.h"

namespace engine {

struct Rect {
    float x = 0.f;  // left
    float y = 0.f;  // bottom
    float width = 0.f;
    float height = 0.f;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
