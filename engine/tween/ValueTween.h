// A tween of one value read and written through a getter and a setter (float, Vec3 or Color).
#pragma once

#include <functional>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "engine/tween/Tween.h"

namespace engine {

// Arithmetic the value tweens need; colours work per component.
namespace tween_math {
inline float Add(float a, float b) { return a + b; }
inline float Sub(float a, float b) { return a - b; }
inline float Scale(float a, float s) { return a * s; }
inline Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
inline Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
inline Vec3 Scale(Vec3 a, float s) { return a * s; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color Scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
}  // namespace tween_math

template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    // The change from start for an absolute end (rotations wrap); end - start when not given.
    using ChangeRule = std::function<T(T start, T end)>;

    ValueTween(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    void SetChangeRule(ChangeRule rule) { rule_ = std::move(rule); }
    T StartValue() const { return start_; }
    T EndValue() const { return tween_math::Add(start_, change_); }

protected:
    void OnBegin() override {
        start_ = getter_ ? getter_() : T{};
        if (relative_)
            change_ = end_;
        else
            change_ = rule_ ? rule_(start_, end_) : tween_math::Sub(end_, start_);
        // A wrapped rotation lands on the given angle, which is the same angle as start + change.
        exactEnd_ = !relative_;
    }
    void Apply(float t) override {
        if (!setter_) return;
        // Land on the given end exactly rather than on start + (end - start).
        if (t == 1.f && exactEnd_)
            setter_(end_);
        else
            setter_(tween_math::Add(start_, tween_math::Scale(change_, t)));
    }

private:
    Getter getter_;
    Setter setter_;
    ChangeRule rule_;
    T end_;
    T start_{};
    T change_{};
    bool exactEnd_ = false;
};

}  // namespace engine
