// Small builders for the game's layouts: a UI node placed by anchors, an image and a label on it.
// Scene and template builders use them so that a layout reads as a list of named pieces.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Graphics.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class Image;
class Slider;
class RectTransform;
class Text;
}  // namespace engine

namespace Zorvale {

// The anchor (and pivot) points of a rect that layouts name, from the bottom-left (0, 0).
namespace UiAnchor {
inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kTop{0.5f, 1.f};
inline constexpr engine::Vec2 kBottom{0.5f, 0.f};
inline constexpr engine::Vec2 kLeft{0.f, 0.5f};
inline constexpr engine::Vec2 kRight{1.f, 0.5f};
inline constexpr engine::Vec2 kTopLeft{0.f, 1.f};
inline constexpr engine::Vec2 kTopRight{1.f, 1.f};
inline constexpr engine::Vec2 kBottomLeft{0.f, 0.f};
inline constexpr engine::Vec2 kBottomRight{1.f, 0.f};
}  // namespace UiAnchor

class UiBuild {
public:
    // The smallest font size a label may have: what still reads at the smallest window. Small print
    // (bar counts, level tags, captions) uses it.
    static constexpr int kSmallFont = engine::Graphics::kMinFontSize;

    // A child placed by one anchor point of the parent's rect, centre pivot, at offset, of size.
    static engine::RectTransform* Node(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                                       engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size);
    // A child that fills its parent.
    static engine::RectTransform* Fill(engine::Engine& e, engine::GameObject& parent, const std::string& name);
    // A child the size of the safe area, centred in its parent (a screen-filling rect): what is laid out in
    // it stays where the 720 x 1280 design put it, beside the board and the pet, at every screen shape,
    // while what is laid out in the parent follows the screen's edges.
    static engine::RectTransform* SafeArea(engine::Engine& e, engine::GameObject& parent, const std::string& name);
    // An image on the object: the sprite path, or a plain rect of that colour when the path is empty.
    static engine::Image* Image(engine::GameObject& object, const std::string& sprite,
                                engine::Color color = engine::Color::White());
    // Dresses the object as a read-only bar: the background sprite, a horizontally filled child of that
    // name and sprite, and a slider (not interactable) that drives the fill, set to value. Taps pass.
    static engine::Slider* Bar(engine::Engine& e, engine::GameObject& object, const std::string& background,
                               const std::string& fillName, const std::string& fillSprite, float value);
    // A centred, outlined label that lets taps through.
    static engine::Text* Label(engine::GameObject& object, const std::string& text, int fontSize);
    // A centred button of a popup: the sprite, a Button and its caption on "txtCaption" filling it.
    static engine::Button* CaptionButton(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                                         const std::string& sprite, engine::Vec2 offset, engine::Vec2 size,
                                         const std::string& caption, int fontSize);
    // A popup's title: the ribbon sprite on "imgTitle" placed by anchor, offset and size, and the title as a
    // label on "txtTitle" filling it; neither takes taps. Returns the ribbon.
    static engine::RectTransform* TitleRibbon(engine::Engine& e, engine::GameObject& parent, const std::string& sprite,
                                              const std::string& title, int fontSize, engine::Vec2 anchor,
                                              engine::Vec2 offset, engine::Vec2 size);
};

}  // namespace Zorvale
