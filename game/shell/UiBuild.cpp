// Layout helpers.
#include "game/shell/UiBuild.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Zorvale {

// Builds UI pieces in two layers. Node and Fill create a child object with a RectTransform, placed
// at a point or stretched over the parent, while Image, Label and Bar add components to an object
// that already exists. CaptionButton and TitleRibbon chain the two: a placed node, an image on it,
// then a filled child that carries the text. No state is kept between calls, so the caller decides
// the order of children by the order in which it calls.
engine::RectTransform* UiBuild::Node(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                                     engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size) {
    engine::GameObject* go = e.CreateGameObject(name, &parent.transform());
    auto* rt = engine::RectTransform::Ensure(*go);
    // The same point serves as both anchors, so size is the rect's real size and does not change
    // with the parent's. With the centre pivot, offset leads from the anchor to the middle of the
    // child, not to its edge.
    rt->Set(anchor, anchor, {0.5f, 0.5f}, offset, size);
    return rt;
}

engine::RectTransform* UiBuild::Fill(engine::Engine& e, engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = e.CreateGameObject(name, &parent.transform());
    auto* rt = engine::RectTransform::Ensure(*go);
    rt->Stretch();
    return rt;
}

engine::RectTransform* UiBuild::SafeArea(engine::Engine& e, engine::GameObject& parent, const std::string& name) {
    return Node(e, parent, name, UiAnchor::kCentre, {}, engine::Screen::kSafeSize);
}

engine::Image* UiBuild::Image(engine::GameObject& object, const std::string& sprite, engine::Color color) {
    auto* image = object.AddComponent<engine::Image>();
    if (!sprite.empty()) image->SetSprite(sprite);
    image->SetColor(color);
    return image;
}

engine::Slider* UiBuild::Bar(engine::Engine& e, engine::GameObject& object, const std::string& background,
                             const std::string& fillName, const std::string& fillSprite, float value) {
    Image(object, background)->SetRaycastTarget(false);
    engine::Image* fill = Image(Fill(e, object, fillName)->gameObject(), fillSprite);
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(value);
    fill->SetRaycastTarget(false);
    auto* slider = object.AddComponent<engine::Slider>();
    slider->SetFillImage(fill);
    slider->SetInteractable(false);
    // Set without notifying, so building a bar runs no value listener. The fill already has the
    // same amount: a bar built at 0.25 starts a quarter full in both the image and the slider.
    slider->SetValueWithoutNotify(value);
    return slider;
}

engine::Button* UiBuild::CaptionButton(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                                       const std::string& sprite, engine::Vec2 offset, engine::Vec2 size,
                                       const std::string& caption, int fontSize) {
    engine::RectTransform* node = Node(e, parent, name, UiAnchor::kCentre, offset, size);
    Image(node->gameObject(), sprite);
    auto* button = node->gameObject().AddComponent<engine::Button>();
    // The caption covers the whole button, so it matters that Label turns its raycasts off: a
    // press then reaches the button's own image beneath the text.
    Label(Fill(e, node->gameObject(), "txtCaption")->gameObject(), caption, fontSize);
    return button;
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

engine::RectTransform* UiBuild::TitleRibbon(engine::Engine& e, engine::GameObject& parent, const std::string& sprite,
                                            const std::string& title, int fontSize, engine::Vec2 anchor,
                                            engine::Vec2 offset, engine::Vec2 size) {
    engine::RectTransform* ribbon = Node(e, parent, "imgTitle", anchor, offset, size);
    Image(ribbon->gameObject(), sprite)->SetRaycastTarget(false);
    Label(Fill(e, ribbon->gameObject(), "txtTitle")->gameObject(), title, fontSize);
    return ribbon;
}

}  // namespace Zorvale
