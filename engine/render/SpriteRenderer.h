// Draws one sprite at its object's world position, rotation and scale, in a sorting layer and order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/render/SpriteRaster.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    static constexpr float kPixelsPerUnit = 64.f;  // a sprite's natural pixels per world unit

    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string sprite) : sprite_(std::move(sprite)) {}

    // A sprite resource path such as "Sprites/Food/Berry"; empty draws nothing.
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string path);
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }

    // Size in world units before the transform's scale; unset means the file's natural size at 64 px/unit.
    std::optional<Vec2> Size() const { return size_; }
    void SetSize(std::optional<Vec2> worldSize) { size_ = worldSize; }

    // An unknown layer name is logged and the renderer stays in its previous layer.
    const std::string& SortingLayerName() const { return layerName_; }
    void SetSortingLayer(std::string_view name);
    int SortingLayerIndex() const { return layerIndex_; }
    int OrderInLayer() const { return order_; }
    void SetOrderInLayer(int order) { order_ = order; }

    // Natural pixel size as last measured by the render system, cached per sprite path.
    std::optional<Vec2> CachedNaturalSize() const { return natural_; }
    bool NaturalSizeKnown() const { return naturalKnown_; }
    void StoreNaturalSize(std::optional<Vec2> px) {
        natural_ = px;
        naturalKnown_ = true;
    }
    // This renderer's raster of its sprite, kept by the render system.
    SpriteRaster& Raster() { return raster_; }

private:
    std::string sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
    std::optional<Vec2> size_;
    std::string layerName_ = "Default";
    int layerIndex_ = 0;
    int order_ = 0;
    std::optional<Vec2> natural_;
    bool naturalKnown_ = false;
    SpriteRaster raster_;
};

}  // namespace engine
