// ToDamage texts across the suffix table, half-to-even rounding, and the invariant double text.
#include "framework/StringHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace KLOFramework {
namespace {

// Checks the number texts of StringHelper: short damage texts with a suffix, the suffix table
// itself, half-to-even rounding and plain double text. ToDamage brings the other three together:
// it scales the value by a power of 1000, rounds to two decimals and appends the suffix for that
// power. The tests use tables of input and expected text, and print the input when a case fails.
struct DamageCase {
    double value;
    const char* text;
};

TEST(StringHelperTest, ToDamageTexts) {
    const DamageCase cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1234, "1.23K"},
        {1500, "1.5K"},
        {999999, "1000K"},  // the suffix is chosen before rounding
        {1000000, "1M"},
        {2.5e15, "2.5P"},
        {1e18, "1AK"},
        {3.5e21, "3.5AM"},
        {-5000, "-5000"},
        {12.345, "12.34"},  // 12.345 * 100 is exactly 1234.5 in doubles, which goes to the even 1234
        {0.125, "0.12"},    // an exact half goes to the even neighbour
        {0.375, "0.38"},
        {1125, "1.12K"},
        {1135, "1.14K"},
        {999.999, "1000"},
        {0.001, "0"},
        {1e60, "1CP"},
        {1e63, "1000CP"},
        {2.5e64, "25000CP"},
        {1e75, "1E+15CP"},
        {-1e20, "-1E+20"},
        {123456.789, "123.46K"},
        {7.5e9, "7.5B"},
        {1e12, "1T"},
        {4.2e57, "4.2CT"},
    };
    // 1234 becomes 1.234, then 1.23 with K. Values below 1000 get no suffix, nor do negative ones
    // however large. Past the end of the table the last suffix stays and the number grows, so 1e63
    // is 1000CP.
    for (const DamageCase& c : cases) EXPECT_EQ(StringHelper::ToDamage(c.value), c.text) << c.value;
}

TEST(StringHelperTest, ToDamageOfNonFiniteValues) {
    EXPECT_EQ(StringHelper::ToDamage(std::numeric_limits<double>::quiet_NaN()), "NaN");
    // Infinity is handled as a value beyond the table and takes the last suffix, while NaN and
    // negative infinity take none.
    EXPECT_EQ(StringHelper::ToDamage(std::numeric_limits<double>::infinity()), "InfinityCP");
    EXPECT_EQ(StringHelper::ToDamage(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(StringHelperTest, SuffixTable) {
    // The index is the power of 1000, so the last entry, 20, stands for 1e60.
    ASSERT_EQ(StringHelper::DigitSuffix.size(), 21u);
    EXPECT_EQ(StringHelper::DigitSuffix[0], "");
    EXPECT_EQ(StringHelper::DigitSuffix[5], "P");
    // Index 6 is 1e18, where the two-letter suffixes begin.
    EXPECT_EQ(StringHelper::DigitSuffix[6], "AK");
    EXPECT_EQ(StringHelper::DigitSuffix[20], "CP");
}

TEST(StringHelperTest, RoundHalfEven) {
    const std::pair<double, double> cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {-0.5, -0}, {-1.5, -2},
                                               {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {12.5, 12}, {13.5, 14}};
    // -0.0 equals 0 in this comparison, so the sign of a rounded zero is not checked.
    for (auto [in, out] : cases) EXPECT_EQ(StringHelper::RoundHalfEven(in), out) << in;
}

TEST(StringHelperTest, InvariantDoubleText) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},          {-0.0, "-0"},           {1.5, "1.5"},     {0.1, "0.1"},       {100, "100"},
        {1e14, "100000000000000"}, {1e15, "1E+15"}, {1.5e16, "1.5E+16"}, {0.0001, "0.0001"}, {0.00001, "1E-05"},
        {1.25e-7, "1.25E-07"}, {123456789.125, "123456789.125"}, {1e100, "1E+100"}, {0.3, "0.3"},
        {1.0 / 3.0, "0.3333333333333333"},
    };
    // The text is the shortest that gives the same double back. An exponent of at least two digits
    // appears from 1e15 upwards and below 0.0001, and negative zero keeps its sign.
    for (auto [in, out] : cases) EXPECT_EQ(StringHelper::ToInvariantString(in), out) << in;
}

}  // namespace
}  // namespace KLOFramework
