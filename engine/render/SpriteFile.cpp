// Sprite file lookup and size sniffing: the SVG root tag's attributes or the PNG header.
#include "engine/render/SpriteFile.h"

#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>

#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Paths with and without this folder name reach the same file, since Resolve adds it only when it
// is absent.
constexpr std::string_view kSpritesPrefix = "Sprites/";

// Counting '-' and ':' as name characters keeps "stroke-width" one name, so it is never taken for
// "width". The cast is needed because isalnum is undefined for negative char values.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
}

// Works in two modes. With rest, it stops after one number and hands back the remaining text, so a
// list can be read by repeated calls. Without it, the text must be a single length: "24px" gives
// 24, "50%" gives nullopt.
std::optional<float> ParseNumber(std::string_view text, std::string_view* rest = nullptr) {
    size_t i = 0;
    while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ',')) ++i;
    float value = 0.f;
    // from_chars ignores the locale, so '.' is the decimal point everywhere. It does not skip
    // leading spaces itself, hence the loop above.
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (ec != std::errc()) return std::nullopt;
    if (rest) *rest = text.substr(static_cast<size_t>(end - text.data()));
    else {
        // A length: plain or in px; other units (%, mm, em) cannot be turned into pixels here.
        std::string_view unit = text.substr(static_cast<size_t>(end - text.data()));
        while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.remove_suffix(1);
        if (!unit.empty() && unit != "px") return std::nullopt;
    }
    return value;
}

// The value of one attribute of the tag text (between "<svg" and ">"), matched by whole name.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    size_t i = 0;
    while (i < tag.size()) {
        if (!IsNameChar(tag[i])) {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < tag.size() && IsNameChar(tag[i])) ++i;
        std::string_view attr = tag.substr(start, i - start);
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        // A name without a value is passed over; i already stands behind it, so the scan moves on.
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        char quote = tag[i++];
        // The value is skipped as a whole up to the same kind of quote, so words inside it are
        // never read as attribute names.
        size_t close = tag.find(quote, i);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view value = tag.substr(i, close - i);
        i = close + 1;
        if (attr == name) return value;
    }
    return std::nullopt;
}

}  // namespace

// The match is case-sensitive; NaturalSize reads any other ending as a PNG.
bool SpriteFile::IsSvg(std::string_view filePath) {
    return filePath.size() >= 4 && filePath.substr(filePath.size() - 4) == ".svg";
}

std::optional<std::string> SpriteFile::Resolve(std::string_view spritePath) {
    // The extension order decides: when both files exist, the .svg wins.
    if (spritePath.substr(0, kSpritesPrefix.size()) == kSpritesPrefix)
        return Resources::ResolveFile(spritePath, {".svg", ".png"});
    std::string full(kSpritesPrefix);
    full += spritePath;
    return Resources::ResolveFile(full, {".svg", ".png"});
}

std::optional<Vec2> SpriteFile::SvgSize(std::string_view svg) {
    size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view tag = svg.substr(open + 4, close - open - 4);

    auto w = Attribute(tag, "width");
    auto h = Attribute(tag, "height");
    std::optional<float> wv = w ? ParseNumber(*w) : std::nullopt;
    std::optional<float> hv = h ? ParseNumber(*h) : std::nullopt;
    // Both sides must be usable, or neither is taken: width="100%" height="32" with viewBox="0 0
    // 48 24" gives 48 x 24.
    if (wv && hv && *wv > 0.f && *hv > 0.f) return Vec2{*wv, *hv};

    if (auto box = Attribute(tag, "viewBox")) {
        std::string_view rest = *box;
        std::array<float, 4> v{};
        for (float& f : v) {
            // Each pass continues where the last number ended: "0 0 48 32" leaves " 0 48 32" after
            // the first. Fewer than four numbers give no size.
            auto n = ParseNumber(rest, &rest);
            if (!n) return std::nullopt;
            f = *n;
        }
        // The first two numbers are the box's origin and do not affect its size.
        if (v[2] > 0.f && v[3] > 0.f) return Vec2{v[2], v[3]};
    }
    return std::nullopt;
}

std::optional<Vec2> SpriteFile::NaturalSize(const std::string& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) return std::nullopt;
    if (IsSvg(filePath)) {
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return SvgSize(text);
    }
    // PNG: 8-byte signature, then the IHDR chunk whose data starts with big-endian width and height.
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    // A shorter file is refused here, so the fixed offsets below read only bytes that came from
    // the file.
    if (in.gcount() != static_cast<std::streamsize>(head.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (size_t i = 0; i < kSignature.size(); ++i)
        if (head[i] != kSignature[i]) return std::nullopt;
    auto be32 = [&](size_t at) {
        // Widening before the shift keeps a top byte of 0x80 or more from overflowing a signed
        // int. Bytes 00 00 01 40 give 256 + 64 = 320.
        return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) |
               uint32_t(head[at + 3]);
    };
    // Width starts at 16: the signature's 8 bytes, then the chunk's 4-byte length and 4-byte type.
    uint32_t width = be32(16), height = be32(20);
    if (width == 0 || height == 0) return std::nullopt;
    return Vec2{static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace engine
