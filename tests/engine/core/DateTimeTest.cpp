// Calendar arithmetic, ISO 8601 text and the settable local clock.
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/LocalClock.h"

namespace engine {
namespace {

// Checks calendar values mainly through their text: a start is parsed from ISO 8601 or built from
// parts, one operation is applied, and ToIso() is compared with a literal, so wall time, fraction
// and offset are covered together. Iso() is the shared way in; on unparsable text it records a
// failure and returns MinValue(), so the test goes on instead of reading an empty optional. A tick
// is 0.0000001 s, counted from 0001-01-01. The clock tests build on this arithmetic: they set a
// LocalClock, advance it in seconds, and check that parts of a tick carry over between steps.
DateTime Iso(const std::string& text) {
    auto parsed = DateTime::ParseIso(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(DateTime::MinValue());
}

// Selects which Add method a table row calls, so one table can cover seconds, minutes and days.
enum class Unit { Seconds, Minutes, Days };

struct AddCase {
    const char* start;
    Unit unit;
    double amount;
    const char* expected;
};

// Rows sit one step from an edge, so a wrong carry shows up in the text. 2023-03-01 plus 365 days
// is 2024-02-29, because the leap day falls inside the span. 146097 days is 400 * 365 + 97 leap
// days, one full Gregorian cycle, so 2000-01-01 lands on 2400-01-01. 1900 and 2100 are not leap
// years; 2000 is.
TEST(DateTimeTest, AddCrossesMonthYearAndLeapDayEdges) {
    const AddCase cases[] = {
        {"2026-01-31T23:59:59+01:00", Unit::Seconds, 1, "2026-02-01T00:00:00+01:00"},
        {"2026-12-31T23:59:30+01:00", Unit::Seconds, 45, "2027-01-01T00:00:15+01:00"},
        {"2024-03-01T00:00:00-05:00", Unit::Seconds, -1, "2024-02-29T23:59:59-05:00"},
        {"2023-03-01T00:00:00", Unit::Seconds, -1, "2023-02-28T23:59:59"},
        {"2026-04-30T23:58:00+02:00", Unit::Minutes, 5, "2026-05-01T00:03:00+02:00"},
        {"2027-01-01T00:02:00Z", Unit::Minutes, -5, "2026-12-31T23:57:00Z"},
        {"2024-02-28T12:00:00+01:00", Unit::Days, 1, "2024-02-29T12:00:00+01:00"},
        {"2023-02-28T12:00:00+01:00", Unit::Days, 1, "2023-03-01T12:00:00+01:00"},
        {"2000-02-28T00:00:00", Unit::Days, 1, "2000-02-29T00:00:00"},
        {"1900-02-28T00:00:00", Unit::Days, 1, "1900-03-01T00:00:00"},
        {"2100-03-01T00:00:00", Unit::Days, -1, "2100-02-28T00:00:00"},
        {"2023-03-01T00:00:00", Unit::Days, 365, "2024-02-29T00:00:00"},
        {"2000-01-01T00:00:00", Unit::Days, 146097, "2400-01-01T00:00:00"},
        {"2026-12-23T08:49:13+01:00", Unit::Days, 0.5, "2026-12-23T20:49:13+01:00"},
        {"2026-12-23T08:49:13+01:00", Unit::Seconds, 0.5, "2026-12-23T08:49:13.5000000+01:00"},
        {"2026-12-23T08:49:13.9999999+01:00", Unit::Seconds, 0.0000001, "2026-12-23T08:49:14+01:00"},
        {"0001-01-01T00:01:00", Unit::Minutes, -1, "0001-01-01T00:00:00"},
        {"9999-12-31T23:59:58", Unit::Seconds, 1, "9999-12-31T23:59:59"},
    };
    for (const AddCase& c : cases) {
        DateTime start = Iso(c.start);
        // Any unit other than Seconds or Minutes ends in AddDays, so a new Unit value needs its
        // own branch here.
        DateTime result = c.unit == Unit::Seconds   ? start.AddSeconds(c.amount)
                          : c.unit == Unit::Minutes ? start.AddMinutes(c.amount)
                                                    : start.AddDays(c.amount);
        // Comparing text rather than using == matters: equality looks at wall time alone, while
        // the text also shows a lost or changed offset.
        EXPECT_EQ(result.ToIso(), c.expected) << c.start << " + " << c.amount;
        EXPECT_EQ(start.ToIso(), c.start) << "the original value must not change";
    }
}

TEST(DateTimeTest, PartsMatchADayByDayWalkOverTheWholeCalendar) {
    // Walks every day from 0001-01-01 to 9999-12-31 and checks the parts read back from the ticks.
    int year = 1, month = 1, day = 1, dayOfYear = 1;
    // The walk keeps its own year, month, day and day of year by simple counting, so the
    // conversion from ticks is checked against a second method. Month lengths still come from
    // DaysInMonth, which has its own table test below.
    int64_t ticks = 0;
    int mismatches = 0;
    // Stops after five mismatches, since one error in the conversion could otherwise report
    // millions of days.
    while (year <= 9999 && mismatches < 5) {
        // Reading at 13:00 instead of midnight shows that the time of day neither leaks into the
        // date nor gets lost.
        DateTime value = DateTime::FromTicks(ticks + 13 * DateTime::kTicksPerHour);
        if (value.Year() != year || value.Month() != month || value.Day() != day || value.DayOfYear() != dayOfYear ||
            value.Hour() != 13) {
            ADD_FAILURE() << "ticks " << ticks << " read as " << value.ToIso() << " doy " << value.DayOfYear()
                          << ", expected " << year << "-" << month << "-" << day << " doy " << dayOfYear;
            ++mismatches;
        }
        ticks += DateTime::kTicksPerDay;
        ++dayOfYear;
        // The day is raised before the comparison: after 31 January it becomes 32, which exceeds
        // 31, so it resets to 1 and the month moves on. December carries into the year and
        // restarts the day of year.
        if (++day > DateTime::DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
                dayOfYear = 1;
            }
        }
    }
    // The loop leaves with ticks at midnight of 10000-01-01, one tick past the last valid value.
    // An early stop after five mismatches fails here too.
    EXPECT_EQ(ticks, DateTime::kMaxTicks + 1);
}

TEST(DateTimeTest, DaysInMonthAndLeapYears) {
    struct Case {
        int year, month, days;
    };
    // A month outside 1 to 12 or a year outside 1 to 9999 gives 0 days, so a caller can test a day
    // against the result without checking month and year first.
    const Case cases[] = {{2023, 2, 28}, {2024, 2, 29}, {1900, 2, 28}, {2000, 2, 29}, {2026, 4, 30},
                          {2026, 12, 31}, {2026, 0, 0}, {2026, 13, 0}, {0, 1, 0}, {10000, 1, 0}};
    for (const Case& c : cases) EXPECT_EQ(DateTime::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(DateTimeTest, ConstructorWritesPartsAndOffset) {
    // The last argument is the offset in minutes and the one before it is milliseconds: 60 becomes
    // +01:00, -330 becomes -05:30, and 250 ms is written as the seven digits 2500000. Leaving the
    // offset out writes +00:00, not Z.
    EXPECT_EQ(DateTime(2026, 12, 23, 8, 49, 13, 0, 60).ToIso(), "2026-12-23T08:49:13+01:00");
    EXPECT_EQ(DateTime(2026, 12, 23, 8, 49, 13, 250, -330).ToIso(), "2026-12-23T08:49:13.2500000-05:30");
    EXPECT_EQ(DateTime(2026, 1, 2).ToIso(), "2026-01-02T00:00:00+00:00");
    DateTime value(2024, 12, 31, 23, 59, 58, 7, 120);
    EXPECT_EQ(value.Year(), 2024);
    EXPECT_EQ(value.Month(), 12);
    EXPECT_EQ(value.Day(), 31);
    EXPECT_EQ(value.Hour(), 23);
    EXPECT_EQ(value.Minute(), 59);
    EXPECT_EQ(value.Second(), 58);
    EXPECT_EQ(value.Millisecond(), 7);
    // 31 December is day 366 because 2024 is a leap year.
    EXPECT_EQ(value.DayOfYear(), 366);
    EXPECT_EQ(value.UtcOffsetMinutes(), 120);
    EXPECT_EQ(value.GetKind(), DateTime::Kind::Local);
}

TEST(DateTimeTest, ConstructorRejectsPartsOutOfRange) {
    struct Case {
        int year, month, day, hour, minute, second, millisecond, offset;
    };
    // Rows break one field each, apart from the last, which has both day 0 and millisecond -1. The
    // offset 841 is 14:01, while the round-trip test below accepts 14:00 in both directions.
    const Case cases[] = {
        {2026, 13, 1, 0, 0, 0, 0, 0}, {2026, 2, 30, 0, 0, 0, 0, 0},  {2023, 2, 29, 0, 0, 0, 0, 0},
        {2026, 1, 1, 24, 0, 0, 0, 0}, {2026, 1, 1, 0, 60, 0, 0, 0},  {2026, 1, 1, 0, 0, 60, 0, 0},
        {2026, 1, 1, 0, 0, 0, 1000, 0}, {2026, 1, 1, 0, 0, 0, 0, 841}, {0, 12, 31, 0, 0, 0, 0, 0},
        {2026, 1, 0, 0, 0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        // A new capture for each row means an error logged by an earlier row cannot satisfy this
        // one.
        LogCapture capture;
        DateTime value(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond, c.offset);
        // Bad parts do not throw. The value falls back to the text of MinValue(), so the log entry
        // is what tells a rejected date from a real 0001-01-01.
        EXPECT_EQ(value.ToIso(), "0001-01-01T00:00:00");
        EXPECT_TRUE(capture.ContainsError("DateTime: invalid parts")) << c.year << "-" << c.month << "-" << c.day;
    }
}

// MinValue() has no offset at all, which differs from an offset of zero: it is written without a
// suffix, whereas zero is written as +00:00 or Z. MaxValue() is written without one too.
TEST(DateTimeTest, SmallestDateTimeIsWrittenWithoutOffset) {
    DateTime min = DateTime::MinValue();
    EXPECT_EQ(min.ToIso(), "0001-01-01T00:00:00");
    EXPECT_FALSE(min.HasOffset());
    EXPECT_EQ(min.Ticks(), 0);
    EXPECT_EQ(min.Year(), 1);
    EXPECT_EQ(min.DayOfYear(), 1);
    EXPECT_EQ(DateTime::MaxValue().ToIso(), "9999-12-31T23:59:59.9999999");
}

TEST(DateTimeTest, IsoRoundTripsBothForms) {
    // Three zero-offset spellings must stay distinct: Z, +00:00 and no suffix each come back as
    // they were read.
    const char* texts[] = {
        "2026-12-23T08:49:13+01:00",         "0001-01-01T00:00:00",
        "2026-12-23T08:49:13.1234567+01:00", "2026-12-23T08:49:13.0000001-05:30",
        "2026-06-01T00:00:00Z",              "9999-12-31T23:59:59.9999999",
        "2024-02-29T12:00:00+14:00",         "2024-02-29T12:00:00-14:00",
        "2026-12-23T08:49:13+00:00",         "2026-12-23T08:49:13.5000000",
    };
    for (const char* text : texts) {
        auto parsed = DateTime::ParseIso(text);
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(parsed->ToIso(), text);
    }
    DateTime utc = Iso("2026-06-01T00:00:00Z");
    EXPECT_EQ(utc.GetKind(), DateTime::Kind::Utc);
    EXPECT_EQ(utc.UtcOffsetMinutes(), 0);
    DateTime west = Iso("2026-12-23T08:49:13.0000001-05:30");
    EXPECT_EQ(west.UtcOffsetMinutes(), -330);
    // The seventh fraction digit is one tick, so .0000001 leaves a remainder of 1 within the
    // second.
    EXPECT_EQ(west.Ticks() % DateTime::kTicksPerSecond, 1);
}

// Output has either seven fraction digits or none. Text such as .5 or .0 therefore parses but does
// not come back unchanged, which matters to code that compares stored text.
TEST(DateTimeTest, ShortOrZeroFractionsAreNormalised) {
    const std::pair<const char*, const char*> cases[] = {
        {"2026-12-23T08:49:13.5+01:00", "2026-12-23T08:49:13.5000000+01:00"},
        {"2026-12-23T08:49:13.120Z", "2026-12-23T08:49:13.1200000Z"},
        {"2026-12-23T08:49:13.0000000+01:00", "2026-12-23T08:49:13+01:00"},
        {"2026-12-23T08:49:13.0", "2026-12-23T08:49:13"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Iso(text).ToIso(), expected) << text;
}

// The format is strict: fixed-width fields, capital T and Z, one to seven fraction digits, an
// offset with a colon, and nothing before or after. Leap seconds (:60) and hour 24 are refused as
// well.
TEST(DateTimeTest, ParseRejectsMalformedOrOutOfRangeText) {
    const char* texts[] = {
        "",
        "junk",
        "2026-01-01",
        "2026-13-01T00:00:00",
        "2026-00-10T00:00:00",
        "2026-02-30T00:00:00",
        "2023-02-29T00:00:00",
        "2026-04-31T00:00:00",
        "2026-01-01T24:00:00",
        "2026-01-01T23:60:00",
        "2026-01-01T23:59:60",
        "0000-01-01T00:00:00",
        "2026-1-01T00:00:00",
        "+026-01-01T00:00:00",
        "2026-01-01 00:00:00",
        "2026-01-01t00:00:00",
        "2026-01-01T00:00:00.",
        "2026-01-01T00:00:00.12345678",
        "2026-01-01T00:00:00.00000001",
        "2026-01-01T00:00:00.12a",
        "2026-01-01T00:00:00+0100",
        "2026-01-01T00:00:00+01",
        "2026-01-01T00:00:00+1:00",
        "2026-01-01T00:00:00+15:00",
        "2026-01-01T00:00:00+01:60",
        "2026-01-01T00:00:00Zjunk",
        "2026-01-01T00:00:00z",
        "2026-01-01T00:00:00 ",
        " 2026-01-01T00:00:00",
        "2026-01-01T00:00:00+01:00:00",
    };
    // The quotes in the message make leading or trailing spaces and the empty text visible.
    for (const char* text : texts) EXPECT_FALSE(DateTime::ParseIso(text).has_value()) << '"' << text << '"';
    // A text with an embedded zero byte must not be read as its prefix.
    EXPECT_FALSE(DateTime::ParseIso(std::string_view("2026-01-01T00:00:00\0+01:00", 26)).has_value());
}

// Offsets play no part in ordering or in SecondsSince. 10:00+01:00 is 09:00 UTC and 09:30-05:00 is
// 14:30 UTC, yet the first counts as 1800 s later because only the wall readings are subtracted.
TEST(DateTimeTest, ComparisonsUseLocalWallTime) {
    struct Case {
        const char* a;
        const char* b;
        int order;  // sign of a - b
        double secondsSince;
    };
    const Case cases[] = {
        {"2026-01-01T10:00:00+01:00", "2026-01-01T10:00:00+01:00", 0, 0},
        // Same wall time in different zones reads as the same local moment.
        {"2026-01-01T10:00:00+01:00", "2026-01-01T10:00:00-05:00", 0, 0},
        // Later on the wall even though earlier as an instant.
        {"2026-01-01T10:00:00+01:00", "2026-01-01T09:30:00-05:00", 1, 1800},
        {"2026-12-31T23:59:59", "2027-01-01T00:00:00", -1, -1},
        {"2024-03-01T00:00:00", "2024-02-28T00:00:00", 1, 2 * 86400},
        {"2026-05-05T12:00:00.2500000Z", "2026-05-05T12:00:00Z", 1, 0.25},
        {"0001-01-01T00:00:00", "0001-01-01T00:00:00.0000001", -1, -1e-7},
    };
    for (const Case& c : cases) {
        DateTime a = Iso(c.a), b = Iso(c.b);
        EXPECT_EQ(a == b, c.order == 0) << c.a << " vs " << c.b;
        EXPECT_EQ(a < b, c.order < 0) << c.a << " vs " << c.b;
        EXPECT_EQ(a > b, c.order > 0) << c.a << " vs " << c.b;
        EXPECT_EQ(a <= b, c.order <= 0) << c.a << " vs " << c.b;
        EXPECT_DOUBLE_EQ(a.SecondsSince(b), c.secondsSince) << c.a << " vs " << c.b;
        EXPECT_DOUBLE_EQ(b.SecondsSince(a), -c.secondsSince) << c.a << " vs " << c.b;
    }
}

// Date() cuts the time of day but keeps the offset and its spelling, including Z and no offset.
TEST(DateTimeTest, DateIsMidnightWithTheSameOffset) {
    EXPECT_EQ(Iso("2026-12-23T08:49:13.1234567+01:00").Date().ToIso(), "2026-12-23T00:00:00+01:00");
    EXPECT_EQ(Iso("2024-02-29T23:59:59.9999999-03:00").Date().ToIso(), "2024-02-29T00:00:00-03:00");
    EXPECT_EQ(Iso("2026-12-23T00:00:00Z").Date().ToIso(), "2026-12-23T00:00:00Z");
    EXPECT_EQ(DateTime::MinValue().Date().ToIso(), "0001-01-01T00:00:00");
    // Two seconds apart on the wall, but on different days, so the dates must differ.
    EXPECT_LT(Iso("2026-12-22T23:59:59+01:00").Date(), Iso("2026-12-23T00:00:01+01:00").Date());
}

// A result outside the calendar stops at the nearest end and keeps the start's offset, hence the
// +00:00 on the rows built from parts. 1e300 s is far beyond a 64-bit tick count, so the range has
// to be checked before converting to an integer.
TEST(DateTimeTest, AddingPastTheCalendarClampsAndLogs) {
    struct Case {
        DateTime start;
        double seconds;
        const char* expected;
    };
    const Case cases[] = {
        {DateTime::MaxValue(), 1, "9999-12-31T23:59:59.9999999"},
        {DateTime::MinValue(), -1, "0001-01-01T00:00:00"},
        {DateTime(2026, 1, 1), 1e300, "9999-12-31T23:59:59.9999999+00:00"},
        {DateTime(2026, 1, 1), -1e300, "0001-01-01T00:00:00+00:00"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        EXPECT_EQ(c.start.AddSeconds(c.seconds).ToIso(), c.expected);
        EXPECT_EQ(capture.Errors().size(), 1u) << c.expected;
    }
    LogCapture capture;
    DateTime start(2026, 1, 1, 12);
    // NaN and infinity have no nearest end to clamp to, so the start comes back unchanged.
    EXPECT_EQ(start.AddMinutes(std::nan("")), start);
    EXPECT_EQ(start.AddDays(std::numeric_limits<double>::infinity()), start);
    EXPECT_TRUE(capture.ContainsError("non-finite"));
}

TEST(LocalClockTest, SetAndAdvanceMoveTheClock) {
    LocalClock clock;
    EXPECT_EQ(clock.Now().ToIso(), "0001-01-01T00:00:00");
    clock.Set(Iso("2026-12-31T23:59:00+01:00"));
    EXPECT_EQ(clock.Now().ToIso(), "2026-12-31T23:59:00+01:00");
    clock.Advance(60);
    EXPECT_EQ(clock.Now().ToIso(), "2027-01-01T00:00:00+01:00");
    clock.Advance(86400);
    EXPECT_EQ(clock.Now().ToIso(), "2027-01-02T00:00:00+01:00");
    // Going back two days and half a second from 2027-01-02 crosses the year again and leaves a
    // half-second fraction.
    clock.Advance(-2 * 86400.0 - 0.5);
    EXPECT_EQ(clock.Now().ToIso(), "2026-12-30T23:59:59.5000000+01:00");
}

// A frame of 1/60 s is 166666.67 ticks. Cutting each step to whole ticks would lose two thirds of
// a tick per frame, 144000 ticks or 14.4 ms over the 216000 frames.
TEST(LocalClockTest, FrameStepsAddUpWithoutDrift) {
    LocalClock clock(Iso("2026-06-01T12:00:00+02:00"));
    // An hour of 60 Hz frames: one third of a tick per frame must not be lost.
    for (int frame = 0; frame < 60 * 3600; ++frame) clock.Advance(1.0 / 60.0);
    EXPECT_EQ(clock.Now().ToIso(), "2026-06-01T13:00:00+02:00");
}

TEST(LocalClockTest, SetDropsTheCarriedPartOfATick) {
    LocalClock clock;
    clock.Advance(0.00000004);  // 0.4 ticks, carried
    EXPECT_EQ(clock.Now().Ticks(), 0);
    clock.Set(Iso("2026-01-01T00:00:00Z"));
    clock.Advance(0.00000004);
    // Had Set kept the earlier 0.4, this step would have brought the carry to 0.8 and moved the
    // clock by one tick, as the next step does.
    EXPECT_EQ(clock.Now().ToIso(), "2026-01-01T00:00:00Z");
    clock.Advance(0.00000004);  // 0.8 carried: now one whole tick
    EXPECT_EQ(clock.Now().ToIso(), "2026-01-01T00:00:00.0000001Z");
}

TEST(LocalClockTest, NonFiniteStepIsIgnoredWithAnError) {
    LogCapture capture;
    LocalClock clock(Iso("2026-01-01T00:00:00Z"));
    clock.Advance(std::nan(""));
    clock.Advance(std::numeric_limits<double>::infinity());
    EXPECT_EQ(clock.Now().ToIso(), "2026-01-01T00:00:00Z");
    EXPECT_TRUE(capture.ContainsError("non-finite"));
    // A further normal step shows that the carried fraction stayed usable; NaN added to it would
    // have spoiled every later Advance.
    clock.Advance(1);
    EXPECT_EQ(clock.Now().ToIso(), "2026-01-01T00:00:01Z");
}

TEST(LocalClockTest, GlobalIsOneSettableInstance) {
    LocalClock& global = LocalClock::Global();
    EXPECT_EQ(&global, &LocalClock::Global());
    // The global clock is shared by the whole process, so its value is put back at the end. The
    // checks in between are non-fatal, so the restore runs even when one fails.
    DateTime saved = global.Now();
    global.Set(Iso("2027-01-01T00:01:00+01:00"));
    LocalClock::Global().Advance(30);
    EXPECT_EQ(global.Now().ToIso(), "2027-01-01T00:01:30+01:00");
    global.Set(saved);
}

TEST(LocalClockTest, SystemNowIsTheMachinesLocalTimeWithItsOffset) {
    // Converts the machine's UTC reading into ticks since 0001-01-01 and checks that the local reading, moved back
    // by its own offset, falls between two UTC readings taken around it.
    constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    auto utcTicks = [] {
        auto since = std::chrono::system_clock::now().time_since_epoch();
        return kUnixEpochTicks +
               std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(since).count();
    };
    int64_t before = utcTicks();
    DateTime now = LocalClock::SystemNow();
    int64_t after = utcTicks();
    EXPECT_EQ(now.GetKind(), DateTime::Kind::Local);
    // Subtracting the offset turns local wall time into UTC: 13:00+01:00 minus 60 minutes is
    // 12:00. The result's own offset no longer matters, since only its ticks are read.
    int64_t asUtc = now.AddMinutes(-now.UtcOffsetMinutes()).Ticks();
    EXPECT_GE(asUtc, before);
    EXPECT_LE(asUtc, after);
}

}  // namespace
}  // namespace engine
