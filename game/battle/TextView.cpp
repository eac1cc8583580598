// The floating label, its animation and its template.
#include "game/battle/TextView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/Palette.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

namespace {

using namespace UiAnchor;

// Stores a label's text, colour and world point, then shows them through a data listener that
// writes the text and places the root on screen. A timed chain of tweens animates the glow, which
// carries the text as its child, and destroys the whole object when the glow has faded. The
// template builds that hierarchy, and each late update fits the glow to the measured text.
constexpr const char* kGlowSprite = "Sprites/UI/textGlow";
constexpr engine::Vec2 kRootSize{320.f, 96.f};
constexpr int kFontSize = 46;
// Until the label is first laid out: about three digits' worth.
constexpr engine::Vec2 kGlowSize{3.f * 0.65f * kFontSize + 2.f * TextView::kGlowPadding.x,
                                 1.2f * kFontSize + 2.f * TextView::kGlowPadding.y};
}  // namespace

void TextView::Set(engine::Vec3 position, std::string desc, engine::Color color) {
    _position = position;
    _desc = std::move(desc);
    _color = color;
    // Before initialisation the values are only stored, because the listener that shows them is
    // registered in OnViewInit.
    if (IsInited()) NotifyDataChanged("txtDesc-text");
}

void TextView::OnViewInit() {
    AddDataKeyListen<engine::Text>("txtDesc-text", txtDesc.Get(),
                                   [this](engine::Text& text, const KLOFramework::MVC::EventBase&) {
                                       text.SetText(_desc);
                                       text.SetColor(_color);
                                       engine::Camera* camera = engine::Camera::Main();
                                       if (!camera) {
                                           engine::Log::Error("TextView has no main camera to place \"" + _desc +
                                                              "\"");
                                           // Text and colour are already applied here; only the
                                           // placement is skipped.
                                           return;
                                       }
                                       // The world point is projected once per notification, so
                                       // the label does not follow a camera or pet that moves
                                       // afterwards.
                                       engine::Vec3 screen = camera->WorldToScreenPoint(_position);
                                       transform().SetPosition({screen.x, screen.y, 0.f});
                                   });
    Animate();
}

void TextView::LateUpdate() {
    engine::Image* glow = imgGlow.Get();
    engine::Text* text = txtDesc.Get();
    if (!glow || !text) return;
    const engine::Vec2 extent = text->TextExtent();
    if (extent.x <= 0.f || extent.y <= 0.f) return;  // not laid out yet (or nothing to show)
    auto* rt = glow->gameObject().GetComponent<engine::RectTransform>();
    const engine::Vec2 size{extent.x + 2.f * kGlowPadding.x, extent.y + 2.f * kGlowPadding.y};
    // The padding counts on both sides: a 90 x 55 text gives a 170 x 107 glow. The size is written
    // only when it differs, so an unchanged label causes no layout change each frame.
    if (rt && rt->SizeDelta() != size) rt->SetSizeDelta(size);
}

void TextView::Animate() {
    engine::Image* glow = imgGlow.Get();
    if (!glow) {
        engine::Log::Error("TextView \"" + gameObject().Name() + "\" has no glow");
        // The glow's fade is what normally removes the label, so without a glow it must be removed
        // here or it would stay.
        engine().Destroy(&gameObject());
        return;
    }
    engine::Transform& gt = glow->transform();
    gt.SetLocalScale(engine::Vec3::Zero());
    glow->SetColor(engine::Color::Clear());
    auto getColor = [glow] { return glow->GetColor(); };
    auto setColor = [glow](engine::Color c) { glow->SetColor(c); };
    // Colour first, then alpha: both write the alpha, and the later one's 0.7 is what stays.
    engine::DoTo(*glow, getColor, setColor, Palette::kFloatingTextGlow, kGlowInSeconds);
    engine::DoFade(*glow, getColor, setColor, kGlowAlpha, kGlowInSeconds);
    engine::DoScale(gt, 1.f, kGlowInSeconds);
    // The rise moves the glow, not the root, so a later Set can place the root again without
    // disturbing the animation.
    engine::DoBlendableMoveBy(gt, {0.f, kRise, 0.f}, kRiseSeconds);

    // The delayed call runs 1.6 seconds later, when any of these objects may be gone, so it holds
    // references and checks each one.
    engine::Ref<engine::GameObject> self(&gameObject());
    engine::Ref<engine::Image> glowRef(glow);
    engine::Ref<engine::Text> textRef = txtDesc;
    engine::DelayedCall(
        kFadeDelaySeconds,
        [self, glowRef, textRef] {
            if (engine::Text* text = textRef.Get()) {
                engine::DoFade(
                    *text, [text] { return text->GetColor(); }, [text](engine::Color c) { text->SetColor(c); }, 0.f,
                    kFadeSeconds);
            }
            engine::Image* g = glowRef.Get();
            if (!g) {
                if (engine::GameObject* go = self.Get()) go->engine().Destroy(go);
                return;
            }
            // The fade ends at 1.6 + 0.4 = 2 seconds, together with the rise, and its completion
            // removes the root with all its children.
            engine::DoFade(
                *g, [g] { return g->GetColor(); }, [g](engine::Color c) { g->SetColor(c); }, 0.f, kFadeSeconds)
                .OnComplete([self] {
                    if (engine::GameObject* go = self.Get()) go->engine().Destroy(go);
                });
        },
        true)
        .SetTarget(engine::TweenTarget(gameObject()));
}

engine::Template TextView::BuildTemplate() {
    return {"TextView", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                engine::RectTransform::Ensure(root)->SetSizeDelta(kRootSize);
                UiFields<TextView> fields;
                // The label is a child of the glow, so it rises and pops in with it.
                auto* glowRt = UiBuild::Node(e, root, ZV_FIELD(fields, imgGlow), kCentre, {}, kGlowSize);
                UiBuild::Image(glowRt->gameObject(), kGlowSprite, engine::Color::Clear())->SetRaycastTarget(false);
                auto* textRt = UiBuild::Fill(e, glowRt->gameObject(), ZV_FIELD(fields, txtDesc));
                // One line, so its extent does not depend on the glow's size.
                UiBuild::Label(textRt->gameObject(), "", kFontSize)->SetWordWrap(false);
                // The component is added after its nodes exist, and then receives the references
                // recorded while they were built.
                fields.Fill(*root.AddComponent<TextView>());
            }};
}

}  // namespace Zorvale
