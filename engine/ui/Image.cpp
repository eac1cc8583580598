// Drawing simple and filled images.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetSprite(std::string path) {
    if (path == sprite_) return;
    sprite_ = std::move(path);
    raster_.Reset();
    naturalKnown_ = false;
}

void Image::SetFillAmount(float f) {
    if (!(f >= 0.f)) f = 0.f;  // NaN too
    fillAmount_ = std::min(f, 1.f);
}

const Texture* Image::Acquire(Graphics& graphics, float width, float height) {
    const float scale = graphics.OutputScale();
    return raster_.Acquire(graphics, sprite_, RenderSystem::RasterSize(width * scale),
                           RenderSystem::RasterSize(height * scale));
}

template <class Out>
void Image::ForEachFilledPiece(float width, float height, Out&& out) const {
    const float f = fillAmount_;
    if (f <= 0.f) return;
    switch (fillMethod_) {
        case FillMethod::Horizontal:
            out(0.f, 0.f, f, 1.f);
            return;
        case FillMethod::Vertical:
            out(0.f, 0.f, 1.f, f);
            return;
        case FillMethod::Radial360:
            break;
    }
    if (f >= 1.f) {
        out(0.f, 0.f, 1.f, 1.f);
        return;
    }
    // Clockwise from the top about the centre. In the right half a column is covered from the sweep's
    // edge up to the top; in the left half from the bottom up to the edge (angles there pass 180°).
    const float sweep = f * 2.f * std::numbers::pi_v<float>;
    const float pi = std::numbers::pi_v<float>;
    const float hw = width * 0.5f, hh = height * 0.5f;
    const int half = kRadialStrips / 2;
    for (int i = 0; i < kRadialStrips; ++i) {
        float u0 = static_cast<float>(i) / kRadialStrips, u1 = static_cast<float>(i + 1) / kRadialStrips;
        float dx = ((u0 + u1) * 0.5f) * width - hw;  // column centre from the middle, pixels
        float v0 = 0.f, v1 = 0.f;
        if (i >= half) {
            if (sweep >= pi) {
                v1 = 1.f;
            } else {
                float edge = dx / std::tan(sweep);  // dy where the sweep's edge crosses this column
                v0 = std::clamp((hh + edge) / height, 0.f, 1.f);
                v1 = 1.f;
            }
        } else {
            if (sweep <= pi) continue;
            float edge = dx / std::tan(sweep - pi);
            v0 = 0.f;
            v1 = std::clamp((hh + edge) / height, 0.f, 1.f);
        }
        if (v1 > v0) out(u0, v0, u1, v1);
    }
}

void Image::Draw(Graphics& graphics, float groupAlpha) {
    Rect r;
    if (!DrawRect(r)) return;
    Color c = DrawColor(groupAlpha);
    if (c.A8() == 0) return;  // nothing of it would reach the frame
    const bool filled = type_ == Type::Filled;

    if (sprite_.empty()) {
        if (!filled) {
            graphics.FillRect(r, c);
            return;
        }
        ForEachFilledPiece(r.width, r.height, [&](float u0, float v0, float u1, float v1) {
            graphics.FillRect({r.x + u0 * r.width, r.y + v0 * r.height, (u1 - u0) * r.width, (v1 - v0) * r.height},
                              c);
        });
        return;
    }

    if (preserveAspect_) {
        if (!naturalKnown_) {
            naturalSize_ = graphics.SpriteSize(sprite_);
            naturalKnown_ = true;
        }
        if (naturalSize_ && naturalSize_->x > 0.f && naturalSize_->y > 0.f) {
            float aspect = naturalSize_->x / naturalSize_->y;
            float w = r.width, h = r.height;
            if (w / h > aspect)
                w = h * aspect;
            else
                h = w / aspect;
            r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
        }
    }

    const Texture* tex = Acquire(graphics, r.width, r.height);
    if (!tex) return;
    if (!filled) {
        // Rotation turns about the rect's pivot, as the transform does; a fitted image turns about its centre.
        Vec2 pivot{0.5f, 0.5f};
        if (!preserveAspect_)
            if (RectTransform* rt = rectTransform()) pivot = rt->Pivot();
        graphics.DrawTexture(*tex, r, c, transform().EulerAngles().z, pivot);
        return;
    }
    const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
    ForEachFilledPiece(r.width, r.height, [&](float u0, float v0, float u1, float v1) {
        Rect src{u0 * tw, v0 * th, (u1 - u0) * tw, (v1 - v0) * th};
        Rect dst{r.x + u0 * r.width, r.y + v0 * r.height, (u1 - u0) * r.width, (v1 - v0) * r.height};
        graphics.DrawTexturePart(*tex, src, dst, c);
    });
}

}  // namespace engine
