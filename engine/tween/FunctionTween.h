// A tween whose start and per-frame application are given as functions: jumps, shakes and punches.
#pragma once

#include <functional>
#include <utility>

#include "engine/tween/Tween.h"

namespace engine {

class FunctionTween final : public Tween {
public:
    // begin(relative) reads the start values; apply(easedT) writes the state at that progress.
    using Begin = std::function<void(bool relative)>;
    using ApplyFn = std::function<void(float easedT)>;

    FunctionTween(Begin begin, ApplyFn apply, float duration)
        : Tween(duration), begin_(std::move(begin)), apply_(std::move(apply)) {}

protected:
    void OnBegin() override {
        if (begin_) begin_(relative_);
    }
    void Apply(float t) override {
        if (apply_) apply_(t);
    }

private:
    Begin begin_;
    ApplyFn apply_;
};

}  // namespace engine
