// One drawer's raster of its sprite: the exact drawn size (in output pixels) once that size holds, and
// while it moves (a popup scaling in, breathing, a pop) a nearby larger raster drawn scaled, so a scale
// tween costs a rasterisation or two instead of one per frame. Each drawer keeps its own history, since
// drawers sharing a path draw it at different sizes; a drawer holds only the raster it draws.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Vec2.h"

namespace engine {

class Graphics;
class Texture;

class SpriteRaster {
public:
    // Draws at one size before its exact raster replaces a borrowed one.
    static constexpr int kSettleDraws = 4;
    // A moving sprite may be drawn from a raster up to this much larger per side, scaled down...
    static constexpr float kMaxDownscale = 1.6f;
    // ...or this much smaller, scaled up: an out-back overshoot past the size a raster was made for.
    static constexpr float kMaxUpscale = 1.06f;
    // A growing sprite's new raster is made this much larger than drawn, the most it may be drawn from.
    static constexpr float kGrowthHeadroom = 1.55f;
    static constexpr int kMaxRaster = 4096;

    // The raster size for a drawn extent in output pixels: the extent rounded, at least 1.
    static int ExactSize(float outputPixels);
    // A size with headroom for a growing sprite: the extent rounded up to a quarter octave.
    static int HeadroomSize(float outputPixels);

    // The texture to draw `path` with at width x height output pixels in this draw (one call per draw);
    // nullptr when the backend has none (it logs why). The pointer is valid until the next call or Reset.
    const Texture* Acquire(Graphics& graphics, const std::string& path, int width, int height);
    // Forgets the raster and the history (the sprite changed).
    void Reset();

    // The size the held raster was asked at (0 x 0 without one), and whether it is this draw's exact size.
    int RasterWidth() const { return texture_ ? askedW_ : 0; }
    int RasterHeight() const { return texture_ ? askedH_ : 0; }
    bool IsExact() const { return texture_ && askedW_ == lastW_ && askedH_ == lastH_; }

private:
    bool Usable(int width, int height) const;
    void Headroom(Graphics& graphics, const std::string& path, bool growing, int& width, int& height);

    std::shared_ptr<Texture> texture_;
    const Graphics* owner_ = nullptr;
    int askedW_ = 0, askedH_ = 0;  // what texture_ was asked at (a PNG comes back at its own size)
    int lastW_ = 0, lastH_ = 0;    // the size of the last draw, and how many draws in a row had it
    int held_ = 0;
    bool missing_ = false;  // the backend refused the last ask; asked again only at another size
    int missingW_ = 0, missingH_ = 0;
    std::optional<Vec2> natural_;
    bool naturalKnown_ = false;
};

}  // namespace engine
