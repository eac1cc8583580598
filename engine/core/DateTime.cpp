// Calendar arithmetic on the proleptic Gregorian calendar and the ISO 8601 text of stored records.
#include "engine/core/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Converts between calendar parts, one tick count and ISO text. PartsToTicks adds up whole days
// and the time of day, and Civil undoes this by peeling off cycles of 400, 100, 4 and 1 years.
// PartsToTicks checks nothing, so the public constructor and ParseIso call PartsValid first; on
// bad parts the former logs and keeps the minimum, the latter gives nullopt. Additions end in
// AddTicks, which clamps to the supported range.
constexpr int kDaysPer400Years = 146'097;
constexpr int kDaysPer100Years = 36'524;
constexpr int kDaysPer4Years = 1'461;

// Days before the first of each month in a common year.
constexpr int kDaysBeforeMonth[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// Counts the days from 0001-01-01 to 1 January of the year, so year 1 gives 0. For year 5, y is 4
// and the result is 1460 + 1 = 1461.
int64_t DaysBeforeYear(int year) {
    int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// The month must already be 1 to 12, since it indexes the table unchecked. March of a leap year
// gives 59 + 1 = 60.
int DaysBeforeMonth(int year, int month) {
    return kDaysBeforeMonth[month - 1] + (month > 2 && DateTime::IsLeapYear(year) ? 1 : 0);
}

bool PartsValid(int year, int month, int day, int hour, int minute, int second, int64_t subSecondTicks,
                int offsetMinutes) {
    // DaysInMonth returns 0 for a bad year or month, so the monthDays > 0 test covers both.
    int monthDays = DateTime::DaysInMonth(year, month);
    return monthDays > 0 && day >= 1 && day <= monthDays && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60 && subSecondTicks >= 0 && subSecondTicks < DateTime::kTicksPerSecond &&
           offsetMinutes >= -DateTime::kMaxOffsetMinutes && offsetMinutes <= DateTime::kMaxOffsetMinutes;
}

int64_t PartsToTicks(int year, int month, int day, int hour, int minute, int second, int64_t subSecondTicks) {
    int64_t days = DaysBeforeYear(year) + DaysBeforeMonth(year, month) + (day - 1);
    return days * DateTime::kTicksPerDay + hour * DateTime::kTicksPerHour + minute * DateTime::kTicksPerMinute +
           second * DateTime::kTicksPerSecond + subSecondTicks;
}

// Reads exactly `count` decimal digits at `pos`, moving past them.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int* value) {
    // Every failure returns before pos or value is written, so both keep their old contents.
    if (pos + count > text.size()) return false;
    int v = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += count;
    *value = v;
    return true;
}

bool ReadChar(std::string_view text, size_t& pos, char expected) {
    if (pos >= text.size() || text[pos] != expected) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   int utcOffsetMinutes) {
    // Milliseconds are checked here because PartsValid is handed 0 for the sub-second part.
    bool msValid = millisecond >= 0 && millisecond < 1000;
    if (!msValid || !PartsValid(year, month, day, hour, minute, second, 0, utcOffsetMinutes)) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer,
                      "DateTime: invalid parts %d-%d-%d %d:%d:%d.%d offset %d min; using 0001-01-01T00:00:00", year,
                      month, day, hour, minute, second, millisecond, utcOffsetMinutes);
        Log::Error(buffer);
        return;  // members keep MinValue's state
    }
    ticks_ = PartsToTicks(year, month, day, hour, minute, second, millisecond * kTicksPerMillisecond);
    offsetMinutes_ = utcOffsetMinutes;
    kind_ = Kind::Local;
}

DateTime DateTime::FromTicks(int64_t ticks, Kind kind, int utcOffsetMinutes) {
    if (ticks < 0) ticks = 0;
    if (ticks > kMaxTicks) ticks = kMaxTicks;
    // Only local values carry an offset, so for the other kinds it is dropped before the range
    // limits apply.
    if (kind != Kind::Local) utcOffsetMinutes = 0;
    if (utcOffsetMinutes < -kMaxOffsetMinutes) utcOffsetMinutes = -kMaxOffsetMinutes;
    if (utcOffsetMinutes > kMaxOffsetMinutes) utcOffsetMinutes = kMaxOffsetMinutes;
    return DateTime(ticks, kind, utcOffsetMinutes);
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    // The table has 13 entries so that December can also be found by subtraction. February 2024
    // gives 59 - 31 + 1 = 29.
    return kDaysBeforeMonth[month] - kDaysBeforeMonth[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

void DateTime::Civil(int* year, int* month, int* day) const {
    // The quotient is the zero-based day number; even kMaxTicks gives only 3,652,058, which fits
    // an int.
    int n = static_cast<int>(ticks_ / kTicksPerDay);
    int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle belongs to its fourth century
    n -= y100 * kDaysPer100Years;
    int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / 365;
    // With n = 1460, the last day of the cycle, 1460 / 365 is 4; holding y1 at 3 leaves n = 365,
    // which is 31 December of the leap year.
    if (y1 == 4) y1 = 3;  // the leap day closing a 4-year cycle
    n -= y1 * 365;
    int y = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    // Moves on while n reaches the start of the next month. In a leap year n = 59 is below March's
    // 60, so m stays 2 and the day is 59 - 31 + 1 = 29.
    int m = 1;
    while (m < 12 && n >= DaysBeforeMonth(y, m + 1)) ++m;
    if (year) *year = y;
    if (month) *month = m;
    if (day) *day = n - DaysBeforeMonth(y, m) + 1;
}

int DateTime::Year() const {
    int y = 0;
    Civil(&y, nullptr, nullptr);
    return y;
}

int DateTime::Month() const {
    int m = 0;
    Civil(nullptr, &m, nullptr);
    return m;
}

int DateTime::Day() const {
    int d = 0;
    Civil(nullptr, nullptr, &d);
    return d;
}

int DateTime::DayOfYear() const {
    return static_cast<int>(ticks_ / kTicksPerDay - DaysBeforeYear(Year())) + 1;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Compares with the room left instead of adding first, because ticks_ + ticks could overflow
    // int64_t. The subtraction itself cannot, as ticks_ stays within 0 and kMaxTicks.
    if (ticks > kMaxTicks - ticks_) {
        Log::Error("DateTime: adding past 9999-12-31; clamped to the largest date-time");
        return DateTime(kMaxTicks, kind_, offsetMinutes_);
    }
    if (ticks < -ticks_) {
        Log::Error("DateTime: subtracting before 0001-01-01; clamped to the smallest date-time");
        return DateTime(0, kind_, offsetMinutes_);
    }
    return DateTime(ticks_ + ticks, kind_, offsetMinutes_);
}

DateTime DateTime::AddScaled(double amount, int64_t ticksPerUnit) const {
    if (!std::isfinite(amount)) {
        Log::Error("DateTime: cannot add a non-finite amount; value left unchanged");
        return *this;
    }
    double delta = std::round(amount * static_cast<double>(ticksPerUnit));
    // Anything this large leaves the range either way; clamping here keeps the conversion defined.
    constexpr double kBeyondRange = 4e18;
    // One tick more than kMaxTicks exceeds the room left from any starting value, so AddTicks
    // takes its logging and clamping path.
    if (delta > kBeyondRange) return AddTicks(kMaxTicks + 1);
    if (delta < -kBeyondRange) return AddTicks(-kMaxTicks - 1);
    return AddTicks(static_cast<int64_t>(delta));
}

std::string DateTime::ToIso() const {
    int y = 0, mo = 0, d = 0;
    Civil(&y, &mo, &d);
    char buffer[48];
    int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, Hour(), Minute(),
                               Second());
    int64_t fraction = ticks_ % kTicksPerSecond;
    if (fraction != 0) {
        // Zero padding to seven places keeps the value right: half a second is 5,000,000 ticks and
        // gives ".5000000", while a single tick gives ".0000001".
        length += std::snprintf(buffer + length, sizeof buffer - length, ".%07lld", static_cast<long long>(fraction));
    }
    if (kind_ == Kind::Utc) {
        std::snprintf(buffer + length, sizeof buffer - length, "Z");
    } else if (kind_ == Kind::Local) {
        // The sign is written apart from the magnitude, since -30 / 60 is 0 and would lose it; -30
        // minutes comes out as "-00:30".
        int magnitude = offsetMinutes_ < 0 ? -offsetMinutes_ : offsetMinutes_;
        std::snprintf(buffer + length, sizeof buffer - length, "%c%02d:%02d", offsetMinutes_ < 0 ? '-' : '+',
                      magnitude / 60, magnitude % 60);
    }
    return buffer;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 4, &year) || !ReadChar(text, pos, '-') || !ReadDigits(text, pos, 2, &month) ||
        !ReadChar(text, pos, '-') || !ReadDigits(text, pos, 2, &day) || !ReadChar(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, &hour) || !ReadChar(text, pos, ':') || !ReadDigits(text, pos, 2, &minute) ||
        !ReadChar(text, pos, ':') || !ReadDigits(text, pos, 2, &second)) {
        return std::nullopt;
    }

    int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Seven digits already reach one tick, so a longer fraction is rejected rather than
            // rounded.
            if (++digits > 7) return std::nullopt;
            fraction = fraction * 10 + (text[pos] - '0');
            ++pos;
        }
        if (digits == 0) return std::nullopt;
        // Scales a short fraction up to ticks: ".25" is read as 25, then multiplied by ten five
        // times to give 2,500,000.
        for (int i = digits; i < 7; ++i) fraction *= 10;
    }

    Kind kind = Kind::Unspecified;
    int offset = 0;
    if (pos < text.size()) {
        char sign = text[pos++];
        if (sign == 'Z') {
            kind = Kind::Utc;
        } else if (sign == '+' || sign == '-') {
            int offsetHours = 0, offsetMinutes = 0;
            // Offset minutes must be checked before they are merged with the hours, because
            // "+01:75" would otherwise pass as 135 minutes. The total is held to 14 hours by
            // PartsValid below.
            if (!ReadDigits(text, pos, 2, &offsetHours) || !ReadChar(text, pos, ':') ||
                !ReadDigits(text, pos, 2, &offsetMinutes) || offsetMinutes >= 60) {
                return std::nullopt;
            }
            kind = Kind::Local;
            // The sign applies to the whole sum, so "-05:30" becomes -330.
            offset = (offsetHours * 60 + offsetMinutes) * (sign == '-' ? -1 : 1);
        } else {
            return std::nullopt;
        }
    }
    // Text left over after a complete date-time makes the whole input invalid.
    if (pos != text.size()) return std::nullopt;
    if (!PartsValid(year, month, day, hour, minute, second, fraction, offset)) return std::nullopt;
    // Uses the private constructor because the public one marks its value as Local and takes only
    // milliseconds, not single ticks.
    return DateTime(PartsToTicks(year, month, day, hour, minute, second, fraction), kind, offset);
}

void PrintTo(const DateTime& value, std::ostream* out) { *out << value.ToIso(); }

}  // namespace engine
