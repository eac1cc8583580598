// Layout helpers.
#include "game/shell/UiBuild.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Zorvale {

engine::RectTransform* UiBuild::Node(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                                     engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size) {
    engine::GameObject* go = e.CreateGameObject(name, &parent.transform());
    auto* rt = engine::RectTransform::Ensure(*go);
    rt->Set(anchor, anchor, {0.5f, 0.5f}, offset, size);
    return rt;
}

engine::RectTransform* UiBuild::Fill(engine::Engine& e, engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = e.CreateGameObject(name, &parent.transform());
    auto* rt = engine::RectTransform::Ensure(*go);
    rt->Stretch();
    return rt;
}

engine::Image* UiBuild::Image(engine::GameObject& object, const std::string& sprite, engine::Color color) {
    auto* image = object.AddComponent<engine::Image>();
    if (!sprite.empty()) image->SetSprite(sprite);
    image->SetColor(color);
    return image;
}

engine::Text* UiBuild::Label(engine::GameObject& object, const std::string& text, int fontSize) {
    auto* label = object.AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetOutline(true);
    label->SetAlignment(engine::Text::Alignment::MiddleCenter);
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace Zorvale
