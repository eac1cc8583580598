// Colour parsing for rich-text tags and asset tables.
#include "engine/core/Color.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

// Turns colour text into a Color in one of two ways: text that starts with '#' is read as pairs of
// hex digits through HexDigit, and other text is lower-cased and looked up in the kNamed table.
// Text that fits neither form gives nullopt.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    Color color;
};

// Names must be lower case, because Parse lower-cases its input before comparing; an entry with a
// capital would never match.
constexpr std::array<NamedColor, 16> kNamed{{
    {"white", Color::FromRGBA8(255, 255, 255)},   {"black", Color::FromRGBA8(0, 0, 0)},
    {"red", Color::FromRGBA8(255, 0, 0)},         {"green", Color::FromRGBA8(0, 128, 0)},
    {"blue", Color::FromRGBA8(0, 0, 255)},        {"yellow", Color::FromRGBA8(255, 255, 0)},
    {"cyan", Color::FromRGBA8(0, 255, 255)},      {"magenta", Color::FromRGBA8(255, 0, 255)},
    {"grey", Color::FromRGBA8(128, 128, 128)},    {"gray", Color::FromRGBA8(128, 128, 128)},
    {"orange", Color::FromRGBA8(255, 165, 0)},    {"purple", Color::FromRGBA8(128, 0, 128)},
    {"brown", Color::FromRGBA8(165, 42, 42)},     {"lightblue", Color::FromRGBA8(173, 216, 230)},
    {"lime", Color::FromRGBA8(0, 255, 0)},        {"silver", Color::FromRGBA8(192, 192, 192)},
}};

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.empty() && text[0] == '#') {
        std::string_view hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 255, so six digits give an opaque colour and eight overwrite it.
        std::array<uint8_t, 4> c{0, 0, 0, 255};
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
        }
        return FromRGBA8(c[0], c[1], c[2], c[3]);
    }
    std::string lower;
    // The cast to unsigned char is needed because std::tolower is undefined for the negative
    // values a plain char can hold.
    for (char ch : text) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    for (const auto& n : kNamed)
        if (n.name == lower) return n.color;
    return std::nullopt;
}

}  // namespace engine
