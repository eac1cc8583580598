// A UI image: a sprite (or, without one, a plain coloured rect) drawn at its rect's pixel size, simple or
// filled. Filled horizontally grows from the left, vertically from the bottom, radially clockwise from
// the top (drawn as thin vertical strips, each the part of its column inside the swept sector).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/SpriteRaster.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    // Columns a radial fill is cut into across the whole width.
    static constexpr int kRadialStrips = 48;

    const std::string& SpritePath() const { return sprite_; }
    void SetSprite(std::string path);
    Type GetType() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);  // clamped to [0, 1]
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    void Draw(Graphics& graphics, float groupAlpha) override;

private:
    // The piece of the unit square (u, v from the bottom-left) to draw; calls out(u0, v0, u1, v1).
    template <class Out>
    void ForEachFilledPiece(float width, float height, Out&& out) const;
    const Texture* Acquire(Graphics& graphics, float width, float height);

    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.f;
    bool preserveAspect_ = false;

    // The raster drawn, so the per-frame path does no lookups while the size holds.
    SpriteRaster raster_;
    std::optional<Vec2> naturalSize_;
    bool naturalKnown_ = false;
};

}  // namespace engine
