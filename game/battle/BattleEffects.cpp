// The combat round's small effects; each one animates itself and is destroyed by the battle controller.
#include "game/battle/BattleEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Zorvale::BattleEffects {

namespace {

// The size is in screen pixels and the growth multiplies it: a 90 px flash spreads to 144 px while
// it fades out over the same 0.4 s.
constexpr float kLandingSize = 90.f;
constexpr float kLandingGrow = 1.6f;
constexpr float kLandingSeconds = 0.4f;
constexpr float kEnergySize = 36.f;
constexpr float kChargeSize = 2.2f;
constexpr float kChargeTurnSeconds = 0.5f;

// The RectTransform is ensured before the Image is added, so the picture has its square size from
// the start. With the raycast target off, the effect takes no pointer input from the UI around it.
engine::Image* UiSprite(engine::GameObject& go, const char* sprite, float size) {
    engine::RectTransform::Ensure(go)->SetSizeDelta(engine::Vec2{size, size});
    auto* image = go.AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

engine::Template DiceLandingTemplate() {
    return {"DiceLanding", [](engine::GameObject& go) {
                engine::Image* image = UiSprite(go, "Sprites/Battle/diceLand", kLandingSize);
                engine::DoScale(go.transform(), kLandingGrow, kLandingSeconds).SetEase(engine::EaseType::OutSine);
                // The fade goes through a weak reference, not the raw pointer: if the flash is
                // destroyed during the 0.4 s, the getter answers white and the setter does
                // nothing.
                engine::Ref<engine::Image> ref(image);
                engine::DoFade(
                    *image, [ref] { return ref ? ref->GetColor() : engine::Color::White(); },
                    [ref](engine::Color c) {
                        if (ref) ref->SetColor(c);
                    },
                    0.f, kLandingSeconds)
                    .SetEase(engine::EaseType::OutSine);
            }};
}

engine::Template EnergyTemplate() {
    return {"Energy", [](engine::GameObject& go) { UiSprite(go, "Sprites/Battle/energyOrb", kEnergySize); }};
}

engine::Template ChargeTemplate() {
    return {"Charge", [](engine::GameObject& go) {
                auto* glow = go.AddComponent<engine::SpriteRenderer>("Sprites/Battle/charge");
                glow->SetSortingLayer("Effects");
                glow->SetSize(engine::Vec2{kChargeSize, kChargeSize});
                // FullTurns makes 360 degrees a whole turn, although it ends at the angle it
                // started from. Linear easing keeps the speed even where one loop meets the next,
                // and the -1 repeats it endlessly, two turns a second.
                engine::DoLocalRotate(go.transform(), 360.f, kChargeTurnSeconds, engine::RotateMode::FullTurns)
                    .SetEase(engine::EaseType::Linear)
                    .SetLoops(-1);
            }};
}

}  // namespace Zorvale::BattleEffects
