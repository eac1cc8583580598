// The pieces the two ad-reward popups (food shop, automatic merge) share in their layouts: the title
// ribbon, the offer strip, the ad button with its play disc and spinner, and the close button.
#pragma once

#include <string>

#include "engine/core/Vec2.h"

namespace engine {
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Zorvale {

class AdRewardLayout {
public:
    // The ad button's two faces: available, and unavailable (no ad yet, or nothing to buy).
    static constexpr const char* kSprAdsOn = "Sprites/AdReward/adsOn";
    static constexpr const char* kSprAdsOff = "Sprites/AdReward/adsOff";
    static constexpr engine::Vec2 kAdButtonSize{280.f, 112.f};

    // The ribbon at the top of the panel with the popup's title on it.
    static void Title(engine::Engine& e, engine::GameObject& panel, const std::string& title);
    // The offer: a dark strip across the panel so the yellow number in the text reads well.
    static engine::Text* Offer(engine::Engine& e, engine::GameObject& panel, const std::string& name,
                               engine::Vec2 offset, const std::string& text);
    // The face of an ad button on `button` (a node of kAdButtonSize): the image that is the button's
    // graphic, its caption, the spinner over the play disc while no ad is ready and, above the button, the
    // note ("txtNoVideo") that takes over when none comes. Adds the button and its AdWaitIndicator.
    static engine::Image* AdButtonFace(engine::Engine& e, engine::GameObject& button, const std::string& imageName,
                                       const std::string& sprite, const std::string& caption,
                                       const std::string& spinnerName);
    // The round close button in the panel's top-right corner. Adds the button.
    static void CloseButton(engine::Engine& e, engine::GameObject& panel, const std::string& name);
};

}  // namespace Zorvale
