// A graphics backend that draws nothing: textures carry only their size, so layout code measures
// exactly as it would in a window. It counts what it was asked to draw, for tests.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"

namespace engine {

class HeadlessGraphics final : public Graphics {
public:
    struct Counters {
        int textures = 0;     // DrawTexture and DrawTexturePart calls
        int fills = 0;
        int clears = 0;
        int clipPushes = 0;
    };

    std::shared_ptr<Texture> Sprite(const std::string& path, int pixelWidth, int pixelHeight) override;
    std::optional<Vec2> SpriteSize(const std::string& path) override;
    // Measured from the glyph count at the label font's average advance, so text never has zero size.
    std::shared_ptr<Texture> Text(const std::string& utf8, const TextStyle& style) override;

    // Same defaults as Graphics, so calls through this type read the same.
    void DrawTexture(const Texture& texture, const Rect& dst, Color tint = Color::White(), float rotationDegrees = 0.f,
                     Vec2 pivot = {0.5f, 0.5f}, bool flipX = false, bool flipY = false) override;
    void DrawTexturePart(const Texture& texture, const Rect& src, const Rect& dst,
                         Color tint = Color::White()) override;
    void FillRect(const Rect& rect, Color color) override;
    void PushClip(const Rect& rect) override;
    void PopClip() override;
    void Clear(Color color) override;

    const Counters& counters() const { return counters_; }
    void ResetCounters() {
        counters_ = {};
        drawn_.clear();
    }
    int ClipDepth() const { return static_cast<int>(clips_.size()); }
    // The destination of every DrawTexture since the last reset, in call order.
    const std::vector<Rect>& DrawnRects() const { return drawn_; }

private:
    Counters counters_;
    std::vector<Rect> clips_;
    std::vector<Rect> drawn_;
    std::map<std::string, std::optional<Vec2>, std::less<>> sizes_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
