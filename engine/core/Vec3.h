// A 3D value: positions, euler angles in degrees and scales. z is kept but the game lives in the xy plane.
#pragma once

#include <cmath>

#include "engine/core/Vec2.h"

namespace engine {

// Componentwise arithmetic on three floats, passed and returned by value; only the compound
// assignments change the object itself. Length and Distance include z, so points that differ only
// in depth are still apart.
struct Vec3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    // Explicit, so a 2D value never turns into a 3D one unnoticed; z becomes 0.
    constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y), z(0.f) {}

    static constexpr Vec3 Zero() { return {0.f, 0.f, 0.f}; }
    static constexpr Vec3 One() { return {1.f, 1.f, 1.f}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 xy() const { return {x, y}; }
    // Multiplies axis by axis: (2, 3, 1) and (4, 5, 1) give (8, 15, 1).
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const {
        float l = Length();
        // A vector of almost no length has no direction and gives zero, which avoids dividing by
        // zero.
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

}  // namespace engine
