// Size-only textures and draw counting.
#include "engine/platform/headless/HeadlessGraphics.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/SpriteFile.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Provides graphics without pixels: textures carry only a width and a height, while draw calls are
// counted and their target rectangles kept. Sprite relies on SpriteSize to tell whether a path is
// usable, and SpriteSize caches its answers. Clear empties the list of drawn rectangles but leaves
// the counters running. Clip rectangles are stacked but do not affect what is recorded.
class SizeTexture final : public Texture {
public:
    SizeTexture(int w, int h) : w_(w), h_(h) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }

private:
    int w_, h_;
};

// DejaVu Sans Bold: about 0.69 em average advance and a 1.17 em line.
constexpr float kAdvancePerEm = 0.69f;
constexpr float kLinePerEm = 1.17f;

size_t CodePoints(const std::string& utf8) {
    size_t n = 0;
    // UTF-8 continuation bytes look like 10xxxxxx and are skipped, so a two-byte "é" counts once.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::optional<Vec2> HeadlessGraphics::SpriteSize(const std::string& path) {
    if (auto it = sizes_.find(path); it != sizes_.end()) return it->second;
    std::optional<Vec2> size;
    if (auto file = SpriteFile::Resolve(path)) {
        size = SpriteFile::NaturalSize(*file);
        if (!size) Log::Error("Sprite file " + *file + " has no readable size");
    } else {
        Log::Error("Sprite \"" + path + "\" not found under " + Resources::Root());
    }
    // Failures are cached too, as an empty size: the error is logged once per path, and a file
    // added later is not noticed.
    sizes_.emplace(path, size);
    return size;
}

std::shared_ptr<Texture> HeadlessGraphics::Sprite(const std::string& path, int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        // insert reports true only for a new path, so each path logs this once, whatever sizes
        // follow.
        if (reported_.insert(path).second)
            Log::Error("Sprite \"" + path + "\" asked for at an empty size " + std::to_string(pixelWidth) + "x" +
                       std::to_string(pixelHeight));
        return nullptr;
    }
    if (!SpriteSize(path)) return nullptr;
    return std::make_shared<SizeTexture>(pixelWidth, pixelHeight);
}

std::shared_ptr<Texture> HeadlessGraphics::Text(const std::string& utf8, const TextStyle& style) {
    int size = std::max(1, style.pixelSize);
    // An outline is at least one pixel and is added on both sides below.
    int outline = style.outline ? std::max(1, static_cast<int>(std::lround(size * 0.08f))) : 0;
    // Four characters at size 20 need 55.2 by 23.4, rounded up to 56 by 24; an outline of 2 makes
    // that 60 by 28.
    int w = static_cast<int>(std::ceil(static_cast<float>(CodePoints(utf8)) * kAdvancePerEm * size)) + 2 * outline;
    int h = static_cast<int>(std::ceil(kLinePerEm * size)) + 2 * outline;
    // Empty text has no width, even with an outline, but keeps its line height.
    return std::make_shared<SizeTexture>(utf8.empty() ? 0 : w, h);
}

void HeadlessGraphics::DrawTexture(const Texture&, const Rect& dst, Color, float, Vec2, bool, bool) {
    ++counters_.textures;
    drawn_.push_back(dst);
}

void HeadlessGraphics::DrawTexturePart(const Texture&, const Rect&, const Rect& dst, Color) {
    ++counters_.textures;
    drawn_.push_back(dst);
}

void HeadlessGraphics::FillRect(const Rect&, Color) { ++counters_.fills; }

void HeadlessGraphics::PushClip(const Rect& rect) {
    ++counters_.clipPushes;
    clips_.push_back(rect);
}

void HeadlessGraphics::PopClip() {
    // pop_back on an empty vector is undefined, so an unmatched pop is logged and ignored.
    if (clips_.empty()) {
        Log::Error("PopClip without a matching PushClip");
        return;
    }
    clips_.pop_back();
}

void HeadlessGraphics::Clear(Color) {
    ++counters_.clears;
    drawn_.clear();
}

}  // namespace engine
