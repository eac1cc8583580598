// Small builders for the game's layouts: a UI node placed by anchors, an image and a label on it.
// Scene and template builders use them so that a layout reads as a list of named pieces.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

namespace engine {
class Engine;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Zorvale {

class UiBuild {
public:
    // A child placed by one anchor point of the parent's rect, centre pivot, at offset, of size.
    static engine::RectTransform* Node(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                                       engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size);
    // A child that fills its parent.
    static engine::RectTransform* Fill(engine::Engine& e, engine::GameObject& parent, const std::string& name);
    // An image on the object: the sprite path, or a plain rect of that colour when the path is empty.
    static engine::Image* Image(engine::GameObject& object, const std::string& sprite,
                                engine::Color color = engine::Color::White());
    // A centred, outlined label that lets taps through.
    static engine::Text* Label(engine::GameObject& object, const std::string& text, int fontSize);
};

}  // namespace Zorvale
