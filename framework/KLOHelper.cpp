// Random tests draw from the engine's one random source, so seeded runs repeat exactly.
#include "framework/KLOHelper.h"

#include <cmath>
#include <numbers>

#include "engine/core/Random.h"

namespace KLOFramework {

std::string KLOHelper::Format(std::string_view str, const std::vector<std::string>& paramValues) {
    std::string out(str);
    for (size_t i = 0; i < paramValues.size(); ++i) {
        // Passes run in index order over the whole text, so with values "{1}" and "x" the text
        // "{0}{1}" first becomes "{1}{1}" and then "xx".
        std::string placeholder(1, '{');
        placeholder += std::to_string(i);
        placeholder += '}';
        const std::string& value = paramValues[i];
        // One pass per placeholder; the text just inserted is not searched again in this pass.
        size_t pos = out.find(placeholder);
        while (pos != std::string::npos) {
            out.replace(pos, placeholder.size(), value);
            // Resuming after the inserted value keeps the loop finite when a value contains its
            // own placeholder, such as "{0}" given for index 0.
            pos = out.find(placeholder, pos + value.size());
        }
    }
    return out;
}

std::string_view KLOHelper::TrimBlanks(std::string_view s) {
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed,
    // whatever the locale.
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool KLOHelper::RandomSuccess(int percent) {
    // The integer upper bound is exclusive, so r is 1 to 100: 0 percent never succeeds and 100
    // always does.
    int r = engine::Random::Global().Range(1, 101);
    return percent >= r;
}

bool KLOHelper::RandomSuccess(float percent) {
    float r = engine::Random::Global().Range(1.f, 100.f);
    return percent >= r;
}

float KLOHelper::GetFillAmount(float currentValue, float maxValue, float defaultValue) {
    float d = defaultValue < 0.f ? 0.f : (defaultValue > 1.f ? 1.f : defaultValue);
    // The ratio fills only the part above d: 50 of 200 with a default of 0.2 gives 0.2 + 0.25 *
    // 0.8 = 0.4.
    return d + (currentValue / maxValue) * (1.f - d);
}

float KLOHelper::ClampMax(float max, float maxClamp, float currentValue) { return maxClamp * currentValue / max; }

engine::Vec3 KLOHelper::RotateAngle(engine::Vec3 direction, float angle) {
    // The cosine and sine take radians. A positive angle turns x towards y: (1, 0, 0) by 90
    // degrees gives about (0, 1, 0).
    const double a = static_cast<double>(angle) * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {static_cast<float>(direction.x * c - direction.y * s), static_cast<float>(direction.x * s + direction.y * c),
            direction.z};
}

std::vector<engine::Vec3> KLOHelper::RotateAngle(engine::Vec3 direction, float totalAngle, int directionOutputAmount) {
    std::vector<engine::Vec3> out;
    const int n = directionOutputAmount;
    if (n <= 0) return out;
    // Handled apart because the step below divides by n - 1.
    if (n == 1) {
        out.push_back(direction);
        return out;
    }
    out.reserve(static_cast<size_t>(n));
    const float step = totalAngle / static_cast<float>(n - 1);
    // For odd n the middle direction lands on angle 0: 60 degrees over 3 gives a step of 30 and
    // the angles -30, 0, 30.
    float angle = -step * static_cast<float>(n / 2);
    // An even count has no middle direction, so the fan shifts by half a step: 90 degrees over 4
    // starts at -60 + 15 and gives -45, -15, 15, 45.
    if (n % 2 == 0) angle += step / 2.f;
    for (int i = 0; i < n; ++i) {
        out.push_back(RotateAngle(direction, angle));
        angle += step;
    }
    return out;
}

engine::Color KLOHelper::ColorParse(std::string_view colorHex) {
    // The short forms repeat each digit ("#f80" is "#ff8800"); the engine parser takes the long ones.
    if ((colorHex.size() == 4 || colorHex.size() == 5) && colorHex[0] == '#') {
        std::string longForm = "#";
        for (char c : colorHex.substr(1)) {
            longForm += c;
            longForm += c;
        }
        return engine::Color::Parse(longForm).value_or(engine::Color::White());
    }
    // A four-letter colour name has no '#', so it skips the doubling above and reaches the parser
    // unchanged.
    return engine::Color::Parse(colorHex).value_or(engine::Color::White());
}

}  // namespace KLOFramework
