// The shared timeline of every tween: delay once, then cycles; start values read when it begins.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

// Every move of the playhead goes through Goto: Advance adds a time step to position_, and
// Complete jumps to TotalDuration. Goto waits out the delay, begins the tween once, then calls
// Render, which turns played time into a cycle and an eased progress for Apply. OnBegin, Render
// and the start and update callbacks may kill the tween or its target, so Goto checks Running
// after each of them before going on.
Tween::Tween(float duration) : duration_(std::max(0.f, duration)) {}

Tween::~Tween() = default;

bool Tween::TimingLocked(const char* what) const {
    if (!begun_ && !nested_) return false;
    Log::Warning(std::string("Tween: ") + what + " ignored, the tween has " +
                 (nested_ ? "joined a sequence" : "already started"));
    return true;
}

void Tween::SetEase(EaseType type) { SetEase(type, DefaultEaseParam(type), 0.f); }

void Tween::SetEase(EaseType type, float param, float power) {
    ease_ = type;
    easeParam_ = param;
    easePower_ = power;
}

void Tween::SetDelay(float seconds) {
    if (TimingLocked("SetDelay")) return;
    delay_ = std::max(0.f, seconds);
}

void Tween::SetLoops(int loops, LoopType type) {
    if (TimingLocked("SetLoops")) return;
    if (loops == 0 || loops < -1) {
        Log::Warning("Tween: loop count " + std::to_string(loops) + " is not a count, playing once");
        loops = 1;
    }
    loops_ = loops;
    loopType_ = type;
}

void Tween::SetRealtime(bool realtime) {
    if (TimingLocked("SetUpdate")) return;
    realtime_ = realtime;
}

// Stays open to a nested tween that has not begun, unlike the timing setters, because it does not
// enter TotalDuration.
void Tween::SetRelative(bool relative) {
    if (begun_) {
        Log::Warning("Tween: SetRelative ignored, the tween has already started");
        return;
    }
    relative_ = relative;
}

void Tween::SetTarget(TweenTarget target) { target_ = std::move(target); }

void Tween::SetOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }

void Tween::SetOnUpdate(std::function<void()> fn) {
    // Replacing the callback that is running would destroy it mid-call; swap it in afterwards.
    if (inUpdateCallback_) {
        pendingOnUpdate_ = std::move(fn);
        hasPendingOnUpdate_ = true;
        return;
    }
    onUpdate_ = std::move(fn);
}

void Tween::SetOnStart(std::function<void()> fn) { onStart_ = std::move(fn); }

bool Tween::IsActive() const { return !killed_ && !complete_ && Alive(); }

float Tween::Elapsed() const {
    double played = std::max(0.0, position_ - delay_);
    // The upper bound hides overshoot past the end; for endless loops it is infinite and has no
    // effect.
    return static_cast<float>(std::min(played, TotalDuration() - delay_));
}

double Tween::TotalDuration() const {
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay_) + static_cast<double>(duration_) * loops_;
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete && !complete_) Complete();
    // Complete runs user callbacks and may also find the target dead, so without this second check
    // OnKilled could run twice.
    if (killed_) return;  // the completion killed it already
    killed_ = true;
    OnKilled();
}

void Tween::Complete() {
    if (killed_ || complete_) return;
    if (nested_) {
        Log::Warning("Tween: Complete ignored, the tween plays inside a sequence");
        return;
    }
    if (!Alive()) {
        DieSilently();
        return;
    }
    if (loops_ >= 0) {
        Goto(TotalDuration());
        return;
    }
    // Endless: it becomes finite, ending with the cycle it is in.
    double played = std::max(0.0, position_ - delay_);
    // With a one-second cycle and 2.5 seconds played, the floor is 2, so loops_ becomes 3 and the
    // tween ends at 3 seconds plus its delay.
    double cycle = duration_ > 0.f ? std::floor(played / duration_) : 0.0;
    loops_ = static_cast<int>(std::min(cycle + 1.0, static_cast<double>(std::numeric_limits<int>::max())));
    Goto(TotalDuration());
}

void Tween::DieSilently() {
    if (killed_) return;
    killed_ = true;
    OnKilled();
}

double Tween::Advance(double dt) {
    double next = position_ + dt;
    Goto(next);
    // A step of 0.1 from 0.95 with a total of 1 leaves about 0.05 unused.
    if (complete_) return std::max(0.0, next - TotalDuration());
    return 0.0;
}

void Tween::CallUpdate() {
    if (!onUpdate_) return;
    inUpdateCallback_ = true;
    onUpdate_();
    inUpdateCallback_ = false;
    // The separate flag lets an empty function count as a replacement, so a running callback can
    // also remove itself.
    if (hasPendingOnUpdate_) {
        hasPendingOnUpdate_ = false;
        onUpdate_ = std::move(pendingOnUpdate_);
        pendingOnUpdate_ = nullptr;
    }
}

void Tween::Goto(double position) {
    if (killed_) return;
    if (!Alive()) {
        DieSilently();
        return;
    }
    position_ = position;
    if (!begun_) {
        if (position < delay_) return;
        // Set before OnBegin, so a nested Goto cannot begin the tween again and timing setters
        // called from there are refused.
        begun_ = true;
        OnBegin();
        if (!Running()) return DieSilently();
        if (onStart_) {
            auto fn = onStart_;
            fn();
            if (!Running()) return DieSilently();
        }
    }
    double total = TotalDuration();
    double span = total - delay_;
    // The stored position may overshoot, but the rendered time may not: 1.3 seconds into a
    // one-second tween still renders at 1. An endless tween has an infinite span and so no upper
    // limit.
    Render(std::clamp(position - delay_, 0.0, span));
    if (!Running()) return DieSilently();
    CallUpdate();
    if (!Running()) return DieSilently();
    bool done = loops_ >= 0 && position >= total;
    if (!done) {
        complete_ = false;  // a sequence may rewind an item it completed
        return;
    }
    // Further calls at or past the end still render, but the completion fires again only after an
    // earlier position or Rewind has cleared the flag.
    if (complete_) return;
    complete_ = true;
    if (onComplete_) {
        // A copy: the callback may hand the tween a new completion.
        auto fn = onComplete_;
        fn();
    }
}

// For example, a two-second cycle with 5 seconds played gives cycle 2, local time 1 and t = 0.5.
void Tween::Render(double played) {
    long long cycle = 0;
    float t = 1.f;
    if (duration_ > 0.f) {
        double cycles = played / duration_;
        cycle = static_cast<long long>(std::floor(cycles));
        double local = played - static_cast<double>(cycle) * duration_;
        // The exact end would otherwise fall on the start of a cycle that does not exist. Three
        // two-second loops at 6 seconds give cycle 3, which is pulled back to cycle 2 at its full
        // length, so t is 1.
        if (loops_ >= 0 && cycle >= loops_) {
            cycle = loops_ - 1;
            local = duration_;
        }
        t = static_cast<float>(std::clamp(local / duration_, 0.0, 1.0));
    } else if (loops_ > 0) {
        // A zero-length tween shows its final state at once: t stays 1, and the last cycle's index
        // lets a yoyo with two loops finish back at its start.
        cycle = loops_ - 1;
    }
    if (loopType_ == LoopType::Yoyo && cycle % 2 == 1) t = 1.f - t;
    Apply(EaseValue(t));
}

// begun_ stays set, so the start values are not read again and onStart_ does not fire a second
// time. A tween that never began has applied nothing and is left alone.
void Tween::Rewind() {
    if (killed_ || !begun_) return;
    complete_ = false;
    position_ = 0.0;
    Render(0.0);
}

}  // namespace engine
