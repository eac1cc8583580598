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
    // The overlap of the two, empty (zero size) at the nearer corner when they do not meet: how nested
    // clips combine, in the backend and in anything that must predict its clip.
    constexpr Rect Intersection(const Rect& o) const {
        const float x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
        const float x1 = xMax() < o.xMax() ? xMax() : o.xMax(), y1 = yMax() < o.yMax() ? yMax() : o.yMax();
        return {x0, y0, x1 > x0 ? x1 - x0 : 0.f, y1 > y0 ? y1 - y0 : 0.f};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
