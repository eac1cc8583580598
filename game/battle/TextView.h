// A floating label over a world point: the damage number over a pet in battle, the experience gained
// over the pet in training. It pops in on a soft light glow sized to the label, rises, fades out and
// removes itself.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class TextView : public KLOFramework::MVC::View<ZVGame> {
public:
    // The popup manager's floating text template.
    static constexpr const char* kPath = "Prefabs/TextView";

    static constexpr float kGlowInSeconds = 0.15f;
    static constexpr float kGlowAlpha = 0.7f;
    static constexpr float kRise = 50.f;  // screen pixels
    static constexpr float kRiseSeconds = 2.f;
    static constexpr float kFadeDelaySeconds = 1.6f;
    static constexpr float kFadeSeconds = 0.4f;
    // Room around the label's text on each side, so the glow's soft edge falls outside the letters.
    static constexpr engine::Vec2 kGlowPadding{40.f, 26.f};

    engine::Ref<engine::Image> imgGlow;
    engine::Ref<engine::Text> txtDesc;

    // Called right after instantiation; a view already initialised refreshes its label at once.
    void Set(engine::Vec3 position, std::string desc, engine::Color color);

    const std::string& Desc() const { return _desc; }
    engine::Color GetColor() const { return _color; }
    engine::Vec3 Position() const { return _position; }

    static engine::Template BuildTemplate();

protected:
    void OnViewInit() override;
    // The glow follows the size of the text last laid out (its layout is made when it is drawn).
    void LateUpdate() override;

private:
    void Animate();

    std::string _desc;
    engine::Color _color = engine::Color::White();
    engine::Vec3 _position{};
};

}  // namespace Zorvale
