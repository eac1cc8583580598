// Small shared helpers: placeholder formatting, enum parsing, random success tests, fill ratios,
// angle fans and colour parsing.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "framework/EnumNames.h"
#include "framework/StringHelper.h"

namespace KLOFramework {

class KLOHelper {
public:
    // Replaces "{0}", "{1}", ... in that order, each everywhere, by the matching value. No other brace
    // syntax; placeholders without a value stay. A value holding "{1}" is replaced again when 1 comes.
    static std::string Format(std::string_view str, const std::vector<std::string>& paramValues);

    // The same with values of any kind turned into text (numbers in the invariant culture, enums by name).
    template <class... Args>
    static std::string Format(std::string_view str, const Args&... args) {
        return Format(str, std::vector<std::string>{ToText(args)...});
    }

    // A member name (case-sensitive, blanks around allowed) or the number of a member; else defaultValue.
    template <NamedEnum E>
    static E EnumParse(std::string_view str, E defaultValue) {
        std::optional<E> parsed = TryEnumParse<E>(str);
        return parsed ? *parsed : defaultValue;
    }

    template <NamedEnum E>
    static std::optional<E> TryEnumParse(std::string_view str) {
        str = TrimBlanks(str);
        for (const auto& [value, name] : EnumNames<E>::entries)
            if (name == str) return value;
        using U = std::underlying_type_t<E>;
        long long number = 0;
        auto [end, ec] = std::from_chars(str.data(), str.data() + str.size(), number);
        if (str.empty() || ec != std::errc() || end != str.data() + str.size()) return std::nullopt;
        for (const auto& [value, name] : EnumNames<E>::entries)
            if (static_cast<long long>(static_cast<U>(value)) == number) return value;
        return std::nullopt;
    }

    // The member name, or the number for a value the table does not list.
    template <NamedEnum E>
    static std::string EnumName(E value) {
        for (const auto& [v, name] : EnumNames<E>::entries)
            if (v == value) return std::string(name);
        return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
    }

    // Succeeds when percent >= r for r drawn from 1..100 (integers) or [1, 100] (reals).
    static bool RandomSuccess(int percent);
    static bool RandomSuccess(float percent);

    // defaultValue (clamped to 0..1) + current/max * (1 - defaultValue): a bar that always shows its
    // default part. The ratio is not clamped.
    static float GetFillAmount(float currentValue, float maxValue, float defaultValue);
    // Rescales currentValue from 0..max to 0..maxClamp (nothing is clamped).
    static float ClampMax(float max, float maxClamp, float currentValue);

    // Rotates about the forward axis (0, 0, 1) by angle degrees.
    static engine::Vec3 RotateAngle(engine::Vec3 direction, float angle);
    // directionOutputAmount directions spread evenly over totalAngle degrees, centred on direction,
    // from the most negative angle up. One direction gives direction itself; zero or fewer none.
    static std::vector<engine::Vec3> RotateAngle(engine::Vec3 direction, float totalAngle, int directionOutputAmount);

    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name; opaque white when it does not parse.
    static engine::Color ColorParse(std::string_view colorHex);

private:
    static std::string_view TrimBlanks(std::string_view s);

    static std::string ToText(const std::string& v) { return v; }
    static std::string ToText(std::string_view v) { return std::string(v); }
    static std::string ToText(const char* v) { return v; }
    static std::string ToText(bool v) { return v ? "True" : "False"; }
    template <class T>
    static std::string ToText(const T& v) {
        if constexpr (std::is_enum_v<T>) {
            if constexpr (NamedEnum<T>) return EnumName(v);
            else return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<T>>(v)));
        } else if constexpr (std::is_floating_point_v<T>) {
            // A float is written by its own shortest form (0.1f is "0.1", not 0.100000001...).
            if constexpr (std::is_same_v<T, float>) {
                char buf[32];
                auto r = std::to_chars(buf, buf + sizeof buf, v);
                double widened = 0;
                std::from_chars(buf, r.ptr, widened);
                return StringHelper::ToInvariantString(widened);
            } else {
                return StringHelper::ToInvariantString(static_cast<double>(v));
            }
        } else if constexpr (std::is_integral_v<T>) {
            return std::to_string(v);
        } else {
            static_assert(sizeof(T) == 0, "Format takes texts, numbers and enums");
        }
    }
};

}  // namespace KLOFramework
