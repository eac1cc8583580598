// A local calendar date-time with its UTC offset, kept as 100 ns ticks of wall time since 0001-01-01T00:00:00.
// Comparisons and differences use the wall time alone; the offset only travels along and is written out.
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DateTime {
public:
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
    // 9999-12-31T23:59:59.9999999
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
    static constexpr int kMaxOffsetMinutes = 14 * 60;

    // How the value relates to UTC; decides what ToIso writes after the time.
    enum class Kind { Unspecified, Utc, Local };

    // A local time carrying the given offset. Parts out of range (month 13, Feb 30, hour 24, an offset beyond
    // +-14:00) are logged as an error and give MinValue().
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             int utcOffsetMinutes = 0);

    // 0001-01-01T00:00:00 with no offset: the "never" of stored records.
    static DateTime MinValue() { return DateTime(0, Kind::Unspecified, 0); }
    static DateTime MaxValue() { return DateTime(kMaxTicks, Kind::Unspecified, 0); }
    // Ticks are clamped into [0, kMaxTicks]; the offset is only kept for Kind::Local.
    static DateTime FromTicks(int64_t ticks, Kind kind = Kind::Unspecified, int utcOffsetMinutes = 0);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12 or a year outside 1..9999

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }
    int DayOfYear() const;
    int64_t Ticks() const { return ticks_; }
    Kind GetKind() const { return kind_; }
    bool HasOffset() const { return kind_ != Kind::Unspecified; }
    int UtcOffsetMinutes() const { return offsetMinutes_; }

    // Midnight of the same calendar day, same kind and offset.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_, offsetMinutes_); }

    // New values with the same kind and offset. The amount is rounded to whole ticks; a result beyond the
    // representable range, or a non-finite amount, is logged as an error and clamped (non-finite: unchanged).
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddSeconds(double seconds) const { return AddScaled(seconds, kTicksPerSecond); }
    DateTime AddMinutes(double minutes) const { return AddScaled(minutes, kTicksPerMinute); }
    DateTime AddDays(double days) const { return AddScaled(days, kTicksPerDay); }

    // Wall-time seconds from other to this (positive when this is later).
    double SecondsSince(const DateTime& other) const {
        return static_cast<double>(ticks_ - other.ticks_) / static_cast<double>(kTicksPerSecond);
    }

    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    // "2026-12-23T08:49:13+01:00"; ".fffffff" only when there is a sub-second part; "Z" for UTC; nothing
    // after the seconds for an unspecified kind ("0001-01-01T00:00:00").
    std::string ToIso() const;
    // Accepts "YYYY-MM-DDTHH:MM:SS", an optional fraction of 1 to 7 digits, then "Z", "+HH:MM", "-HH:MM" or
    // nothing. Anything else, or a part out of range, gives nullopt.
    static std::optional<DateTime> ParseIso(std::string_view text);

private:
    DateTime(int64_t ticks, Kind kind, int offsetMinutes) : ticks_(ticks), offsetMinutes_(offsetMinutes), kind_(kind) {}
    DateTime AddScaled(double amount, int64_t ticksPerUnit) const;
    void Civil(int* year, int* month, int* day) const;

    int64_t ticks_ = 0;
    int offsetMinutes_ = 0;
    Kind kind_ = Kind::Unspecified;
};

// Lets test failures show the value as text.
void PrintTo(const DateTime& value, std::ostream* out);

}  // namespace engine
