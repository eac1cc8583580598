// The browser build's floating-point from_chars/to_chars (web/include/charconv) against libstdc++'s own:
// saved floats, table cells and script numbers must read and print the same in both builds.
#include "web/include/charconv"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

using std::zorvale_web::FromCharsReal;
using std::zorvale_web::ToCharsReal;

// The result is not null-terminated, so the string is cut at the returned pointer. The error code
// is checked here, which lets the callers compare text alone.
template <class T>
std::string Shim(T value, bool scientific) {
    char buf[64];
    auto r = ToCharsReal(buf, buf + sizeof buf, value, scientific);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

// The reference text. Without a format, to_chars picks the shorter of fixed and scientific
// notation, and fixed on a tie: 123456.0 prints as 123456, but 1e15 as 1e+15. The shim has to make
// the same choice when scientific is false.
template <class T>
std::string Library(T value, bool scientific) {
    char buf[64];
    auto r = scientific ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific)
                        : std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

TEST(CharconvShimTest, PrintsLikeTheLibrary) {
    // The edges of the format: both zeros, which differ in their printed sign, the smallest
    // subnormal, the largest finite value and both infinities.
    const double doubles[] = {0.0, -0.0, 1.0, 0.1, 100.0, 123456.0, 1e21, 1e22, 1e-5, 1.5e-7, 0.3, 2.0 / 3.0,
                              5e-324, std::numeric_limits<double>::max(), -42.125, 1e15, 123456789012345678.0,
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double v : doubles) {
        EXPECT_EQ(Shim(v, false), Library(v, false)) << v;
        EXPECT_EQ(Shim(v, true), Library(v, true)) << v;
    }
    // Floats need their own shortest digits: 0.1f must print as 0.1, not with the extra digits it
    // shows once widened to double.
    const float floats[] = {0.1f, 0.5f, 1.0f / 3.0f, 16777216.f, 3.4e38f, 1e-45f, -7.25f, 1e10f, 123.456f};
    for (float v : floats) EXPECT_EQ(Shim(v, false), Library(v, false)) << v;
    // Seeded random bit patterns cover the digit counts and exponents the table above misses.
    std::mt19937_64 bits(20261224);
    // The seed is fixed, so a failure repeats on the next run, and the bit pattern in the message
    // is enough to rebuild the value.
    for (int i = 0; i < 2000; ++i) {
        uint64_t b = bits();
        double d;
        std::memcpy(&d, &b, sizeof d);
        // A NaN here also skips the float half of this round.
        if (std::isnan(d)) continue;
        ASSERT_EQ(Shim(d, false), Library(d, false)) << b;
        ASSERT_EQ(Shim(d, true), Library(d, true)) << b;
        uint32_t b32 = static_cast<uint32_t>(b >> 32);
        float f;
        std::memcpy(&f, &b32, sizeof f);
        if (std::isnan(f)) continue;
        ASSERT_EQ(Shim(f, false), Library(f, false)) << b32;
    }
}

TEST(CharconvShimTest, ReadsLikeTheLibrary) {
    // Covers where parsing stops as well as what it accepts. A leading plus or space is refused,
    // "1e" reads 1 and stops before the e, "0x10" reads 0 and stops at the x, "1e5" in fixed
    // format stops after the 1, and "3" in scientific format fails because the exponent is
    // required there.
    const struct {
        std::string_view text;
        std::chars_format fmt;
    } cases[] = {
        {"1.5", std::chars_format::general}, {"-0.25", std::chars_format::general},
        {"+1", std::chars_format::general},  {" 1", std::chars_format::general},
        {"1e5", std::chars_format::general}, {"1e5", std::chars_format::fixed},
        {"1e", std::chars_format::general},  {"1e+", std::chars_format::general},
        {".5", std::chars_format::general},  {"5.", std::chars_format::general},
        {".", std::chars_format::general},   {"-", std::chars_format::general},
        {"0x10", std::chars_format::general}, {"inf", std::chars_format::general},
        {"-Infinity", std::chars_format::general}, {"nan", std::chars_format::general},
        {"12abc", std::chars_format::general}, {"1e999", std::chars_format::general},
        {"2.5e-3x", std::chars_format::general}, {"3", std::chars_format::scientific},
        {"3e2", std::chars_format::scientific}, {"", std::chars_format::general},
    };
    for (const auto& c : cases) {
        const char* first = c.text.data();
        const char* last = first + c.text.size();
        double mine = -1, theirs = -1;
        auto a = FromCharsReal(first, last, mine, c.fmt);
        auto b = std::from_chars(first, last, theirs, c.fmt);
        EXPECT_EQ(a.ec, b.ec) << c.text;
        EXPECT_EQ(a.ptr - first, b.ptr - first) << c.text;
        // Values are compared only after a successful read, and not for NaN, which is unequal even
        // to itself. The error code and the stopping point are compared in every case.
        if (a.ec == std::errc() && !std::isnan(theirs)) {
            EXPECT_EQ(mine, theirs) << c.text;
        }
        // Read again as float, since its range and rounding differ from those of double.
        float mineF = -1, theirsF = -1;
        auto af = FromCharsReal(first, last, mineF, c.fmt);
        auto bf = std::from_chars(first, last, theirsF, c.fmt);
        EXPECT_EQ(af.ec, bf.ec) << c.text;
        EXPECT_EQ(af.ptr - first, bf.ptr - first) << c.text;
        if (af.ec == std::errc() && !std::isnan(theirsF)) {
            EXPECT_EQ(mineF, theirsF) << c.text;
        }
    }
}

// The text 0.125 needs five characters and the buffer holds three. As with the library, the error
// is value_too_large and the pointer is the end of the buffer.
TEST(CharconvShimTest, TooSmallABufferIsRefused) {
    char buf[3];
    auto r = ToCharsReal(buf, buf + sizeof buf, 0.125, false);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

}  // namespace
