// What drawing code needs of the graphics backend. Coordinates are logical pixels of the safe area
// (engine/render/Screen.h), origin bottom-left, y up; the screen drawn is the one last set (SetScreen),
// which may reach past the safe area on either side; the backend maps it to the window or offscreen target.
// The headless backend draws nothing (and returns textures that only carry their size).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace engine {

struct TextStyle {
    int pixelSize = 32;
    Color color = Color::White();
    bool outline = false;  // a dark outline around the glyphs
};

class Graphics {
public:
    virtual ~Graphics() = default;

    // The smallest window the game opens in, and the window's minimum size (SdlPlatform): the screen at
    // 0.54 x, which is what fitting it into 90 % of a 768-pixel-high laptop display gives. Below it the
    // labels and the tap targets shrink past what a player can read and hit.
    static constexpr int kMinWindowWidth = 388;
    static constexpr int kMinWindowHeight = 691;
    // How few window pixels the font size of a label may come to at the smallest window: 12 px of the
    // label font (DejaVu Sans Bold) has 9 px capitals and a 7 px x-height, the least that still reads at a
    // glance; the 18 px labels the battle panels had came to under 10 px there, a 5 px x-height.
    static constexpr int kMinTextPixels = 12;
    // The smallest window's scale (the safe area fits it by its narrower side).
    static constexpr float kMinWindowScale =
        kMinWindowWidth / Screen::kSafeWidth < kMinWindowHeight / Screen::kSafeHeight
            ? kMinWindowWidth / Screen::kSafeWidth
            : kMinWindowHeight / Screen::kSafeHeight;
    // The smallest font size (logical pixels) a label may have: kMinTextPixels at that scale, rounded up
    // (23). tests/game/scenes/LegibleLabelsTest holds every label of the game to it.
    static constexpr int kMinFontSize =
        static_cast<int>(kMinTextPixels / kMinWindowScale) +
        (static_cast<float>(static_cast<int>(kMinTextPixels / kMinWindowScale)) < kMinTextPixels / kMinWindowScale);

    // The logical screen drawn from the next frame on; RenderSystem sets the engine's before each frame.
    // A backend that maps it to an output overrides this (and calls it).
    virtual void SetScreen(const Screen& screen) { screen_ = screen; }
    const Screen& screen() const { return screen_; }

    // Output pixels per logical pixel (1 on an offscreen target of the screen's size, about 0.54 in a small
    // window). Drawers ask for sprite rasters in output pixels so that a raster lands 1 : 1.
    virtual float OutputScale() const { return 1.f; }

    // A sprite from assets/Sprites/<path>.svg (or .png), rasterised at the given size in output pixels and
    // cached by (path, size). nullptr and a logged error when the file is missing or unreadable.
    virtual std::shared_ptr<Texture> Sprite(const std::string& path, int pixelWidth, int pixelHeight) = 0;
    // Natural size of a sprite file in pixels (the SVG's width/height), for layout; nullopt if missing.
    virtual std::optional<Vec2> SpriteSize(const std::string& path) = 0;
    // One run of plain text (no tags) in the label font; cached by (text, style).
    virtual std::shared_ptr<Texture> Text(const std::string& utf8, const TextStyle& style) = 0;

    // dst is where the texture's full image lands; rotation in degrees counter-clockwise about the
    // pivot (0..1 within dst, from the bottom-left). tint multiplies colour and alpha.
    virtual void DrawTexture(const Texture& texture, const Rect& dst, Color tint = Color::White(),
                             float rotationDegrees = 0.f, Vec2 pivot = {0.5f, 0.5f}, bool flipX = false,
                             bool flipY = false) = 0;
    // Draws the part src (in texture pixels, origin bottom-left) into dst; used by filled images.
    virtual void DrawTexturePart(const Texture& texture, const Rect& src, const Rect& dst,
                                 Color tint = Color::White()) = 0;
    virtual void FillRect(const Rect& rect, Color color) = 0;
    // Clipping for scroll views; nested clips intersect.
    virtual void PushClip(const Rect& rect) = 0;
    virtual void PopClip() = 0;

    // Starts a frame: the whole logical screen becomes this colour (opaque). Letterbox bars, where the
    // window has them, are black.
    virtual void Clear(Color color) { FillRect(screen_.Bounds(), color.WithAlpha(1.f)); }
    // Ends a frame, after its last draw and before it is presented (RenderSystem calls it).
    virtual void EndFrame() {}

    // An offscreen layer the size of the output, for backends that have one: between BeginLayer (false:
    // none, draws stay on the frame) and EndLayer, draws go to the layer instead of the frame, and
    // DrawLayer copies a part of it, unblended, onto the frame. A layer keeps its pixels until the next
    // BeginLayer. Only offered while one logical pixel is one output pixel, so copies are exact.
    virtual bool BeginLayer() { return false; }
    virtual void EndLayer() {}
    virtual void DrawLayer(const Rect& region) { (void)region; }
    // The part src of the texture (texture pixels, origin bottom-left) scaled to width x height exactly as
    // an unclipped DrawTexturePart into a rectangle of that size would scale it, as a texture of that
    // size: drawn unscaled it gives the same pixels, and can be clipped anywhere. nullptr where the
    // backend cannot.
    virtual std::shared_ptr<Texture> Prescaled(const Texture& texture, const Rect& src, int width, int height) {
        (void)texture, (void)src, (void)width, (void)height;
        return nullptr;
    }

private:
    Screen screen_;
};

}  // namespace engine
