// One animation on a timeline: delay, cycles of a duration, ease, loops, callbacks and a weak target.
// Subclasses read their start values in OnBegin and apply an eased progress in Apply.
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

class Tween {
public:
    explicit Tween(float duration);
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings. Timing (delay, loops, time source) is fixed once the tween has begun or joined a
    // sequence; a late change is refused with a warning.
    void SetEase(EaseType type);
    void SetEase(EaseType type, float param, float power = 0.f);
    void SetDelay(float seconds);
    // loops is the total number of cycles; -1 plays forever.
    void SetLoops(int loops, LoopType type = LoopType::Restart);
    void SetRealtime(bool realtime);
    void SetRelative(bool relative);
    // The identity kill-by-target matches; the tween also dies with this target. The object a tween
    // animates stays guarded whatever target it is given.
    void SetTarget(TweenTarget target);
    // For factories: target and guarded object at once.
    void Bind(const TweenTarget& target) {
        target_ = target;
        guard_ = target.Life();
    }
    void SetOnComplete(std::function<void()> fn);
    void SetOnUpdate(std::function<void()> fn);
    void SetOnStart(std::function<void()> fn);
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    // Stops for good; with complete, jumps to the end first so the completion fires.
    void Kill(bool complete = false);
    // Jumps to the end and fires the completion (an endless tween ends its current cycle). Refused for a
    // tween inside a sequence: the sequence drives it.
    void Complete();

    bool IsActive() const;
    bool IsPlaying() const { return IsActive() && !paused_; }
    bool IsComplete() const { return complete_; }
    bool IsKilled() const { return killed_; }
    bool HasBegun() const { return begun_; }
    bool IsNested() const { return nested_; }
    bool IsRealtime() const { return realtime_; }
    bool IsRelative() const { return relative_; }
    bool IsPaused() const { return paused_; }
    float Duration() const { return duration_; }  // one cycle
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    LoopType Loop() const { return loopType_; }
    EaseType CurrentEase() const { return ease_; }
    // Time played after the delay, all cycles so far.
    float Elapsed() const;
    // Delay plus every cycle; infinite for endless loops.
    double TotalDuration() const;
    const TweenTarget& Target() const { return target_; }

    // One step of a top-level tween; returns the part of dt it did not use once it completes, so a chain
    // that goes on from here does not drift.
    double Advance(double dt);
    // Moves the playhead to position (seconds since the tween was created, delay included) and applies
    // it. The first time the position passes the delay the start values are read.
    void Goto(double position);

protected:
    virtual void OnBegin() {}
    // easedT: the ease applied to the time within the cycle (already reversed on yoyo returns).
    virtual void Apply(float easedT) { (void)easedT; }
    // played: time after the delay, clamped to the cycles. The default maps it to a cycle and calls Apply.
    virtual void Render(double played);
    // Back to the state of its first frame without callbacks, for a sequence that restarts.
    virtual void Rewind();
    virtual void OnKilled() {}

    float EaseValue(float t) const { return engine::Ease(ease_, t, easeParam_, easePower_); }
    bool Running() const { return !killed_ && Alive(); }
    bool Alive() const { return target_.IsAlive() && (!guard_ || guard_->alive); }
    bool TimingLocked(const char* what) const;

    float duration_;
    float delay_ = 0.f;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    EaseType ease_ = EaseType::OutQuad;
    float easeParam_ = 0.f;
    float easePower_ = 0.f;
    bool relative_ = false;
    bool realtime_ = false;

private:
    friend class Sequence;
    friend class TweenManager;
    void DieSilently();
    void CallUpdate();

    TweenTarget target_;
    std::shared_ptr<ObjectLife> guard_;  // the object the tween writes to; it dies silently with it
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
    std::function<void()> onStart_;
    std::function<void()> pendingOnUpdate_;
    double position_ = 0.0;
    bool begun_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool paused_ = false;
    bool nested_ = false;
    bool inUpdateCallback_ = false;
    bool hasPendingOnUpdate_ = false;
};

}  // namespace engine
