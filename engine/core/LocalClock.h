// The game's local clock: a settable wall time that the engine moves by each frame's real step.
// Only SystemNow() reads the machine's clock, and only the app calls it, once at start-up.
#pragma once

#include "engine/core/DateTime.h"

namespace engine {

class LocalClock {
public:
    explicit LocalClock(DateTime start = DateTime::MinValue()) : now_(start) {}

    // The process-wide clock that models and scripts read.
    static LocalClock& Global();
    // The machine's local time with its current UTC offset.
    static DateTime SystemNow();

    DateTime Now() const { return now_; }
    void Set(DateTime value);
    // Moves the clock by a real step (negative moves it back). Parts of a tick are carried to the next call, so
    // many small frame steps add up to the same time as one large step.
    void Advance(double seconds);

private:
    DateTime now_;
    double pendingTicks_ = 0.0;  // always within half a tick
};

}  // namespace engine
