// The settle policy: exact once the size holds, borrowed within bounds while it moves.
#include "engine/render/SpriteRaster.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Graphics.h"

namespace engine {

int SpriteRaster::ExactSize(float outputPixels) {
    if (!(outputPixels > 0.f)) return 1;
    if (outputPixels >= static_cast<float>(kMaxRaster)) return kMaxRaster;
    return std::max(1, static_cast<int>(std::lround(outputPixels)));
}

int SpriteRaster::HeadroomSize(float outputPixels) {
    if (!(outputPixels > 0.f)) return 1;
    if (outputPixels <= 8.f) return static_cast<int>(std::ceil(outputPixels));
    float steps = std::ceil(std::log2(outputPixels) * 4.f - 1e-3f);
    int size = static_cast<int>(std::ceil(std::exp2(steps / 4.f) - 1e-3f));
    return std::clamp(size, 1, kMaxRaster);
}

void SpriteRaster::Reset() {
    texture_.reset();
    owner_ = nullptr;
    askedW_ = askedH_ = lastW_ = lastH_ = held_ = 0;
    missing_ = false;
    natural_.reset();
    naturalKnown_ = false;
}

bool SpriteRaster::Usable(int width, int height) const {
    auto fits = [](int raster, int drawn) {
        const float r = static_cast<float>(raster), d = static_cast<float>(drawn);
        return r * kMaxUpscale >= d && r <= d * kMaxDownscale;
    };
    return fits(askedW_, width) && fits(askedH_, height);
}

void SpriteRaster::Headroom(Graphics& graphics, const std::string& path, bool growing, int& width, int& height) {
    // The file's own size, when it is near enough, is the raster most drawers settle on (popup panels are
    // laid out at it), so it serves the whole motion and the hold after it.
    if (!naturalKnown_) {
        natural_ = graphics.SpriteSize(path);
        naturalKnown_ = true;
    }
    if (natural_) {
        const int nw = ExactSize(natural_->x * graphics.OutputScale());
        const int nh = ExactSize(natural_->y * graphics.OutputScale());
        auto near = [](int raster, int drawn) {
            const float r = static_cast<float>(raster), d = static_cast<float>(drawn);
            return r * kMaxUpscale >= d && r <= d * kMaxDownscale;
        };
        if (near(nw, width) && near(nh, height)) {
            width = nw;
            height = nh;
            return;
        }
    }
    // Growing, it will soon be larger: room for the rest of a pop or a scale-in. Shrinking, the size drawn
    // now is the largest it will need.
    if (growing) {
        width = ExactSize(static_cast<float>(width) * kGrowthHeadroom);
        height = ExactSize(static_cast<float>(height) * kGrowthHeadroom);
    }
}

const Texture* SpriteRaster::Acquire(Graphics& graphics, const std::string& path, int width, int height) {
    width = std::clamp(width, 1, kMaxRaster);
    height = std::clamp(height, 1, kMaxRaster);
    if (owner_ != &graphics) {
        Reset();
        owner_ = &graphics;
    }
    const bool growing = width > lastW_ || height > lastH_;
    if (width == lastW_ && height == lastH_) {
        held_ = std::min(held_ + 1, kSettleDraws);
    } else {
        lastW_ = width;
        lastH_ = height;
        held_ = 1;
    }
    if (missing_) {
        if (width == missingW_ && height == missingH_) return nullptr;
        missing_ = false;
    }
    if (texture_ && askedW_ == width && askedH_ == height) return texture_.get();

    int askW = width, askH = height;
    // The first draw has no history to say it moves: it gets its exact size, which a steady sprite keeps.
    const bool moving = texture_ && held_ < kSettleDraws;
    if (moving) {
        if (Usable(width, height)) return texture_.get();
        Headroom(graphics, path, growing, askW, askH);
    }
    std::shared_ptr<Texture> next = graphics.Sprite(path, askW, askH);
    if (!next) {
        texture_.reset();
        missing_ = true;
        missingW_ = width;
        missingH_ = height;
        return nullptr;
    }
    texture_ = std::move(next);  // the raster it replaces is no longer pinned here
    askedW_ = askW;
    askedH_ = askH;
    return texture_.get();
}

}  // namespace engine
