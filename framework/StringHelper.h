// Compact number texts for damage, experience and amounts (1.23K, 3.5AM), in the invariant culture.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace KLOFramework {

class StringHelper {
public:
    static constexpr int SUFFIX_COUNT = 21;
    static const std::array<std::string_view, SUFFIX_COUNT> DigitSuffix;

    // value scaled by the largest reached power of 1000 (at most 1e60), rounded to two decimals with
    // halves to even, written in the shortest form that reads back the same, then the suffix.
    static std::string ToDamage(double value);

    // The shortest text that reads back as the same double: no thousands separator, '.' as decimal
    // point, exponent form ("1E+15", "1E-05") only below 1e-4 and from 1e15 on. "NaN", "Infinity".
    static std::string ToInvariantString(double value);

    // Rounds to the nearest integer, exact halves to the even neighbour, independent of the FP mode.
    static double RoundHalfEven(double value);
};

}  // namespace KLOFramework
