// The settable clock, and the single read of the system clock.
#include "engine/core/LocalClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {

LocalClock& LocalClock::Global() {
    // Starts at the smallest date-time; the app sets it from SystemNow() when it starts, tests set their own.
    static LocalClock instance;
    return instance;
}

DateTime LocalClock::SystemNow() {
    using namespace std::chrono;
    auto sinceEpoch = system_clock::now().time_since_epoch();
    auto wholeSeconds = duration_cast<seconds>(sinceEpoch);
    auto subSecond = duration_cast<duration<int64_t, std::ratio<1, DateTime::kTicksPerSecond>>>(sinceEpoch - wholeSeconds);
    if (subSecond.count() < 0) {  // keep the part below a second positive for times before 1970
        subSecond += seconds(1);
        wholeSeconds -= seconds(1);
    }
    std::time_t t = static_cast<std::time_t>(wholeSeconds.count());
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        Log::Error("LocalClock: the system time could not be read as local time; using 0001-01-01T00:00:00");
        return DateTime::MinValue();
    }
    int offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    // A leap second (tm_sec 60) is folded into the second before it.
    int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    DateTime wall(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second, 0,
                  offsetMinutes);
    return wall.AddTicks(subSecond.count());
}

void LocalClock::Set(DateTime value) {
    now_ = value;
    pendingTicks_ = 0.0;
}

void LocalClock::Advance(double seconds) {
    if (!std::isfinite(seconds)) {
        Log::Error("LocalClock: cannot advance by a non-finite step; clock left unchanged");
        return;
    }
    double total = seconds * static_cast<double>(DateTime::kTicksPerSecond) + pendingTicks_;
    double whole = std::round(total);
    pendingTicks_ = total - whole;
    // Beyond the calendar either way; the conversion below stays defined and AddTicks clamps and logs.
    constexpr double kBeyondRange = 4e18;
    if (whole > kBeyondRange) whole = kBeyondRange;
    if (whole < -kBeyondRange) whole = -kBeyondRange;
    now_ = now_.AddTicks(static_cast<int64_t>(whole));
}

}  // namespace engine
