// Layout of the showcase scene. Positions are in world units (camera half-height 10) for sprites and in
// logical pixels for the canvas.
#include "app/Showcase.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace zorvaleapp {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Lays out a small demonstration scene and ties one button to most of its moving parts.
// RegisterShowcase gives the engine a builder under the scene's name, and that builder calls
// Build, which creates the objects through the Sprite, UiNode and Label helpers. The star's tweens
// loop without further input, while a tap on the button counts up, moves the slider, punches the
// pet's scale and starts its attack animation. The listener works on objects made earlier in
// Build, so these must exist before it is attached.
constexpr Vec3 kPetPosition{0.f, 0.5f};
constexpr Vec3 kStarPosition{3.5f, 3.5f};
constexpr Vec2 kButtonSize{300.f, 120.f};
constexpr Vec2 kSliderSize{480.f, 36.f};
// Share of the slider added by each tap; the fifth tap fills it and the sixth empties it.
constexpr float kSliderStep = 0.2f;

GameObject* Sprite(engine::Engine& e, const char* name, const char* path, Vec3 at, const char* layer, int order,
                   std::optional<Vec2> size = std::nullopt) {
    GameObject* go = e.CreateGameObject(name);
    go->transform().SetLocalPosition(at);
    auto* r = go->AddComponent<engine::SpriteRenderer>(path);
    r->SetSortingLayer(layer);
    r->SetOrderInLayer(order);
    // Without a size the renderer keeps its own default.
    if (size) r->SetSize(size);
    return go;
}

// A UI child placed by anchors at a point of its parent's rect.
engine::RectTransform* UiNode(engine::Engine& e, GameObject& parent, const char* name, Vec2 anchor, Vec2 offset,
                              Vec2 size) {
    GameObject* go = e.CreateGameObject(name, &parent.transform());
    auto* rt = engine::RectTransform::Ensure(*go);
    // Both anchors are the same point, so the rect does not stretch with its parent, and the
    // offset runs from that point to the rect's centre. The title, anchored at the top with offset
    // -110 and height 90, covers 65 to 155 pixels below the top edge.
    rt->Set(anchor, anchor, {0.5f, 0.5f}, offset, size);
    return rt;
}

engine::Text* Label(engine::Engine& e, GameObject& parent, const char* name, Vec2 anchor, Vec2 offset, Vec2 size,
                    const std::string& text, int fontSize) {
    auto* rt = UiNode(e, parent, name, anchor, offset, size);
    auto* label = rt->gameObject().AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetOutline(true);
    label->SetAlignment(engine::Text::Alignment::MiddleCenter);
    // Keeps the text from catching presses meant for what lies under it. The button's label is as
    // large as the button itself and would otherwise cover it.
    label->SetRaycastTarget(false);
    return label;
}

void Build(engine::Engine& e, engine::AudioSystem& audio) {
    GameObject* cam = e.CreateGameObject("Main Camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetBackgroundColor(Color::FromRGBA8(0x6E, 0xC6, 0xFF));

    // Fills the view: a camera half-height of 10 makes the height 20 units, and a 720 x 1280
    // screen then is 20 * 720 / 1280 = 11.25 units wide.
    Sprite(e, "background", "Sprites/Showcase/meadow", {}, "Default", 0, Vec2{11.25f, 20.f});
    Sprite(e, "board", "Sprites/Showcase/board", {0.f, -3.6f}, "Board", 0);
    GameObject* pet = Sprite(e, "pet", "Sprites/Showcase/blob", {}, "Pet", 0);
    // The animator moves a "visual" child, so the pet's own transform stays free for tweens.
    pet->transform().SetLocalPosition(kPetPosition);
    GameObject* visual = e.CreateGameObject("visual", &pet->transform());
    // The child draws the same sprite, so the pet's own renderer is switched off to avoid a
    // second, unanimated copy. Scaling the pet still scales the child.
    pet->GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
    auto* petSprite = visual->AddComponent<engine::SpriteRenderer>("Sprites/Showcase/blob");
    petSprite->SetSortingLayer("Pet");
    auto* animator = pet->AddComponent<engine::Animator>();
    animator->Play("Idle");

    GameObject* star = Sprite(e, "star", "Sprites/Showcase/star", kStarPosition, "Effects", 0);
    // Linear easing keeps the speed even where one turn meets the next; another ease would make
    // the star slow down or jerk at every loop.
    engine::DoRotate(star->transform(), 360.f, 4.f, engine::RotateMode::FullTurns)
        .SetEase(engine::EaseType::Linear)
        .SetLoops(-1);
    // Yoyo runs the scale back down instead of jumping from 1.3 to the start, so one full pulse
    // takes 1.6 seconds.
    engine::DoScale(star->transform(), 1.3f, 0.8f).SetEase(engine::EaseType::OutSine).SetLoops(-1, engine::LoopType::Yoyo);

    GameObject* canvasGo = e.CreateGameObject("canvas");
    engine::RectTransform::Ensure(*canvasGo);
    canvasGo->AddComponent<engine::Canvas>();

    Label(e, *canvasGo, "lblTitle", {0.5f, 1.f}, {0.f, -110.f}, {680.f, 90.f},
          "<color=yellow>Zorvale</color> engine <color=#3FE517>showcase</color>", 44);
    engine::Text* taps = Label(e, *canvasGo, "lblTaps", {0.5f, 1.f}, {0.f, -200.f}, {600.f, 60.f}, "Taps: 0", 40);

    auto* sliderRt = UiNode(e, *canvasGo, "sldPower", {0.5f, 0.f}, {0.f, 200.f}, kSliderSize);
    auto* track = sliderRt->gameObject().AddComponent<engine::Image>();
    track->SetColor(Color::FromRGBA8(0x2B, 0x2D, 0x42, 200));
    auto* fillRt = UiNode(e, sliderRt->gameObject(), "fill", {0.5f, 0.5f}, {}, kSliderSize);
    auto* fill = fillRt->gameObject().AddComponent<engine::Image>();
    fill->SetColor(Color::FromRGBA8(0xFF, 0xD2, 0x3F));
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    // Presses go to the track below, the object that carries the Slider.
    fill->SetRaycastTarget(false);
    auto* slider = sliderRt->gameObject().AddComponent<engine::Slider>();
    slider->SetFillImage(fill);
    slider->SetValue(0.f);

    auto* buttonRt = UiNode(e, *canvasGo, "btnShowcase", {0.5f, 0.f}, {0.f, 100.f}, kButtonSize);
    auto* buttonImage = buttonRt->gameObject().AddComponent<engine::Image>();
    buttonImage->SetSprite("Sprites/Showcase/button");
    auto* button = buttonRt->gameObject().AddComponent<engine::Button>();
    Label(e, buttonRt->gameObject(), "lblButton", {0.5f, 0.5f}, {0.f, 4.f}, kButtonSize, "Tap me", 40);

    // The listener outlives this function, so it keeps handles and tests each one before use; a
    // part that is gone is skipped while the others still react.
    engine::Ref<engine::Text> tapsRef(taps);
    engine::Ref<engine::Slider> sliderRef(slider);
    engine::Ref<GameObject> petRef(pet);
    engine::Ref<engine::Animator> animRef(animator);
    // Shared rather than captured as a plain int: a by-value capture is read-only in this lambda,
    // and copies of the listener would otherwise count separately. Each build of the scene starts
    // again at 0.
    auto count = std::make_shared<int>(0);
    button->onClick().AddListener([=, &audio] {
        // A clip that fails to load only leaves the tap silent; the rest still runs.
        if (auto clip = audio.Load("Audio/Click")) audio.Effects().PlayOneShot(clip);
        ++*count;
        if (tapsRef) tapsRef->SetText("Taps: <color=yellow>" + std::to_string(*count) + "</color>");
        if (sliderRef) {
            float next = sliderRef->Value() + kSliderStep;
            // Adding 0.2 five times may land slightly above 1 in float arithmetic. The small
            // margin still accepts that as full, and the next tap's 1.2 goes back to 0.
            sliderRef->SetValue(next > 1.0001f ? 0.f : next);
        }
        if (petRef) {
            // Finishes a punch still in progress before starting a new one, so quick taps do not
            // take a half-punched scale as the resting size.
            engine::DoKill(petRef->transform(), true);
            engine::DoPunchScale(petRef->transform(), {0.25f, 0.25f, 0.f}, 0.4f);
        }
        if (animRef) animRef->Play("Attack");
    });
}

}  // namespace

// The builder and the button's listener keep a reference to audio, so it must outlive both the
// scene and any later start of it.
void RegisterShowcase(engine::Engine& engine, engine::AudioSystem& audio) {
    engine.scenes().Register(kShowcaseScene, [&audio](engine::Engine& e) { Build(e, audio); });
}

}  // namespace zorvaleapp
