// Finds sprite files under the asset root and reads their natural pixel size without decoding them,
// so the headless backend can lay things out exactly like the real one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Vec2.h"

namespace engine {

class SpriteFile {
public:
    // "Sprites/Food/Berry" (or "Food/Berry", read under Sprites/) to the .svg or .png file that exists.
    // Unsafe paths are refused (and logged) by the resource resolver; a missing file gives nullopt.
    static std::optional<std::string> Resolve(std::string_view spritePath);

    // Width and height of the file: an SVG's width/height attributes (px or unitless), else its viewBox;
    // a PNG's header. nullopt when the file cannot be read or carries no size.
    static std::optional<Vec2> NaturalSize(const std::string& filePath);
    // The same for SVG text already in memory.
    static std::optional<Vec2> SvgSize(std::string_view svgText);

    static bool IsSvg(std::string_view filePath);
};

}  // namespace engine
