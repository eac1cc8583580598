// The suffix thresholds are exact double literals, so a value right at 1e21 is judged against 1e21 itself.
#include "framework/StringHelper.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace KLOFramework {
namespace {

// Turns a double into a short damage text. ToDamage picks a threshold and the suffix at the same
// index, scales the value, rounds it to two decimals through RoundHalfEven and lets
// ToInvariantString write the digits. The two tables are parallel, so an entry added to or moved
// in one needs the same change in the other and in SUFFIX_COUNT. Nothing is kept between calls.
constexpr std::array<double, StringHelper::SUFFIX_COUNT> kDigitSuffixValue{
    1e0,  1e3,  1e6,  1e9,  1e12, 1e15, 1e18, 1e21, 1e24, 1e27, 1e30,
    1e33, 1e36, 1e39, 1e42, 1e45, 1e48, 1e51, 1e54, 1e57, 1e60};

}  // namespace

const std::array<std::string_view, StringHelper::SUFFIX_COUNT> StringHelper::DigitSuffix{
    "",   "K",  "M",  "B",  "T",  "P",  "AK", "AM", "AB", "AT", "AP",
    "BK", "BM", "BB", "BT", "BP", "CK", "CM", "CB", "CT", "CP"};

// floor leaves diff between 0 and 1 for negative values too, so one tie rule serves both signs:
// 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
double StringHelper::RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    double lower = std::floor(value);
    double diff = value - lower;
    if (diff > 0.5) return lower + 1.0;
    if (diff < 0.5) return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

std::string StringHelper::ToInvariantString(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // Shortest round-trip digits, taken apart into sign, digits and decimal exponent.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    bool negative = !sci.empty() && sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits.push_back(c);
    int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // The exponent is that of the first digit. 1234.5 arrives as digits 12345 with exponent 3, so
    // four digits go before the point; 0.05 has exponent -2, so one zero goes between the point
    // and the 5.
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        int mag = std::abs(exponent);
        if (mag < 10) out += '0';
        out += std::to_string(mag);
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out += '.';
            out.append(digits, intDigits, std::string::npos);
        }
    }
    return out;
}

std::string StringHelper::ToDamage(double value) {
    // The suffix is chosen before rounding, so 999999 stays at K and becomes "1000K", while 1234
    // becomes "1.23K". Negative values reach no threshold and are divided by 1.
    int i = 0;
    while (i + 1 < SUFFIX_COUNT && value >= kDigitSuffixValue[static_cast<size_t>(i) + 1]) ++i;
    double scaled = value / kDigitSuffixValue[static_cast<size_t>(i)];
    double rounded = RoundHalfEven(scaled * 100.0) / 100.0;
    return ToInvariantString(rounded) + std::string(DigitSuffix[static_cast<size_t>(i)]);
}

}  // namespace KLOFramework
