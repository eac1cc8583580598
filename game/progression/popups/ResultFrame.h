// What the win and lose popups share on their panel: the title ribbon and a row of empty star places, the
// middle one raised and larger, so a won and a lost stage read as the two sides of one result.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Vec2.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace Zorvale {

class ResultFrame {
public:
    // The frames' art is 600 x 800.
    static constexpr engine::Vec2 kPanelSize{600.f, 800.f};
    static constexpr int kStarCount = 3;

    // Builds the ribbon with its title and the star places on panel; returns the places, left to right.
    static std::vector<engine::RectTransform*> Build(engine::GameObject& panel, const std::string& ribbonSprite,
                                                     const std::string& title);
};

}  // namespace Zorvale
