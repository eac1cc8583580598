// A weak, fluent handle to a sequence: the tween settings plus the timeline builders.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/tween/BasicTweenHandle.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class SequenceHandle final : public BasicTweenHandle<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(const std::shared_ptr<Sequence>& sequence) : BasicTweenHandle(sequence) {}

    SequenceHandle& Append(const TweenHandle& tween) { return Build([&](Sequence& s) { s.Append(tween.Lock()); }); }
    SequenceHandle& Join(const TweenHandle& tween) { return Build([&](Sequence& s) { s.Join(tween.Lock()); }); }
    SequenceHandle& Insert(float atSeconds, const TweenHandle& tween) {
        return Build([&](Sequence& s) { s.Insert(atSeconds, tween.Lock()); });
    }
    // Sequences nest like tweens.
    SequenceHandle& Append(const SequenceHandle& inner) { return Build([&](Sequence& s) { s.Append(inner.Lock()); }); }
    SequenceHandle& Join(const SequenceHandle& inner) { return Build([&](Sequence& s) { s.Join(inner.Lock()); }); }
    SequenceHandle& Insert(float atSeconds, const SequenceHandle& inner) {
        return Build([&](Sequence& s) { s.Insert(atSeconds, inner.Lock()); });
    }
    SequenceHandle& AppendInterval(float seconds) { return Build([&](Sequence& s) { s.AppendInterval(seconds); }); }
    SequenceHandle& AppendCallback(std::function<void()> fn) {
        return Build([&](Sequence& s) { s.AppendCallback(std::move(fn)); });
    }
    SequenceHandle& InsertCallback(float atSeconds, std::function<void()> fn) {
        return Build([&](Sequence& s) { s.InsertCallback(atSeconds, std::move(fn)); });
    }

    // The same sequence as a plain tween handle.
    TweenHandle AsTween() const { return TweenHandle(tween_.lock()); }

private:
    template <class Fn>
    SequenceHandle& Build(Fn&& fn) {
        // Only ever made from a Sequence, so the cast is exact.
        if (auto t = tween_.lock()) fn(static_cast<Sequence&>(*t));
        return *this;
    }
};

}  // namespace engine
