// The fluent settings shared by tween and sequence handles; each returns the handle for chaining.
// A handle is weak: once the tween is over (done, killed or its target gone) every call is a no-op.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/tween/Tween.h"

namespace engine {

template <class Self>
class BasicTweenHandle {
public:
    BasicTweenHandle() = default;
    explicit BasicTweenHandle(const std::shared_ptr<Tween>& tween) : tween_(tween) {}

    Self& SetEase(EaseType type) { return With([&](Tween& t) { t.SetEase(type); }); }
    // param: the overshoot of back eases or the flash count; power: the flash damping.
    Self& SetEase(EaseType type, float param, float power = 0.f) {
        return With([&](Tween& t) { t.SetEase(type, param, power); });
    }
    Self& SetDelay(float seconds) { return With([&](Tween& t) { t.SetDelay(seconds); }); }
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return With([&](Tween& t) { t.SetLoops(loops, type); });
    }
    // realtime: the tween runs on unscaled time and ignores the time scale.
    Self& SetUpdate(bool realtime) { return With([&](Tween& t) { t.SetRealtime(realtime); }); }
    Self& SetRelative(bool relative = true) { return With([&](Tween& t) { t.SetRelative(relative); }); }
    Self& SetTarget(TweenTarget target) { return With([&](Tween& t) { t.SetTarget(std::move(target)); }); }
    Self& OnComplete(std::function<void()> fn) { return With([&](Tween& t) { t.SetOnComplete(std::move(fn)); }); }
    Self& OnUpdate(std::function<void()> fn) { return With([&](Tween& t) { t.SetOnUpdate(std::move(fn)); }); }
    Self& OnStart(std::function<void()> fn) { return With([&](Tween& t) { t.SetOnStart(std::move(fn)); }); }
    Self& Pause() { return With([](Tween& t) { t.Pause(); }); }
    Self& Play() { return With([](Tween& t) { t.Play(); }); }

    void Kill(bool complete = false) const {
        if (auto t = tween_.lock()) t->Kill(complete);
    }
    void Complete() const {
        if (auto t = tween_.lock()) t->Complete();
    }

    bool IsActive() const {
        auto t = tween_.lock();
        return t && t->IsActive();
    }
    bool IsPlaying() const {
        auto t = tween_.lock();
        return t && t->IsPlaying();
    }
    bool IsComplete() const {
        auto t = tween_.lock();
        return t && t->IsComplete();
    }
    float Duration() const {
        auto t = tween_.lock();
        return t ? t->Duration() : 0.f;
    }
    float Elapsed() const {
        auto t = tween_.lock();
        return t ? t->Elapsed() : 0.f;
    }
    // Whether the handle refers to any tween (running or not) that is still held somewhere.
    bool IsValid() const { return !tween_.expired(); }
    std::shared_ptr<Tween> Lock() const { return tween_.lock(); }

protected:
    template <class Fn>
    Self& With(Fn&& fn) {
        if (auto t = tween_.lock()) fn(*t);
        return static_cast<Self&>(*this);
    }

    std::weak_ptr<Tween> tween_;
};

}  // namespace engine
