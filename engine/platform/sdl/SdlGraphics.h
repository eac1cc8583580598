// The graphics backend on an SDL_Renderer: our bottom-left logical coordinates flipped onto SDL's
// top-left ones, SVG sprites rasterised at the drawn size by SDL_image, labels by SDL_ttf, both cached.
// A texture drawn at its own size in output pixels lands on whole pixels, so SDL copies it 1 : 1; opaque
// art at full alpha is copied unblended, and sprite rasters left undrawn for a while are released.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/RasterCache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlTexture;

class SdlGraphics final : public Graphics {
public:
    // One read of the frame drawn so far, in output pixels, top row first, 0xAARRGGBB.
    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        // The logical screen the frame shows (in the safe area's coordinates).
        Rect screen = Screen().Bounds();
        // The pixel under a logical point (origin bottom-left); clamped to the frame.
        Color At(Vec2 logical) const;
    };

    static constexpr size_t kDefaultSpriteCacheCapacity = 1024;
    static constexpr size_t kDefaultTextCacheCapacity = 512;
    // A sprite raster that only the cache holds, neither drawn nor asked for in this many frames, is dropped
    // from the cache; the cache is swept every kSweepFrames. One a caller still holds stays, so the next
    // drawer of that size shares it rather than making a copy.
    static constexpr uint64_t kReleaseFrames = 180;
    static constexpr uint64_t kSweepFrames = 30;
    // Labels rendered in a run's first this many frames are stored in the raster cache (all are looked for
    // there). The cache is for the next start; labels made later (counting numbers, damage texts) would
    // fill its folder and push out the art.
    static constexpr uint64_t kLabelStoreFrames = 180;

    // The renderer is not owned and must outlive this object; its logical size is set to the screen's
    // (the safe area until SetScreen).
    explicit SdlGraphics(SDL_Renderer* renderer);
    ~SdlGraphics() override;
    SdlGraphics(const SdlGraphics&) = delete;
    SdlGraphics& operator=(const SdlGraphics&) = delete;

    std::shared_ptr<Texture> Sprite(const std::string& path, int pixelWidth, int pixelHeight) override;
    std::optional<Vec2> SpriteSize(const std::string& path) override;
    float OutputScale() const override { return scale_; }
    // The renderer's logical size becomes the screen's; SDL letterboxes what is left of the output.
    void SetScreen(const Screen& screen) override;
    // nullptr and one logged error when the label font is missing. Empty text gives a texture of zero
    // width and the font's line height.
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
    void EndFrame() override;
    // The layer is a render target of the output's format, made on first use and remade when the output
    // size changes.
    bool BeginLayer() override;
    void EndLayer() override;
    void DrawLayer(const Rect& region) override;
    std::shared_ptr<Texture> Prescaled(const Texture& texture, const Rect& src, int width, int height) override;

    // Whether one logical pixel is one output pixel (the output is the screen's size, with no bars).
    bool OneToOne() const;

    // The frame drawn so far (call before presenting it). nullopt and a logged error on failure.
    std::optional<Frame> CaptureFrame();
    // Writes the frame drawn so far as a PNG; false and a logged error on failure.
    bool SaveScreenshot(const std::string& pngPath);

    size_t SpriteCacheSize() const { return sprites_.size(); }
    // Sprite files rasterised (or decoded) so far: every cache miss that reached SDL_image.
    size_t RasterCount() const { return rasterCount_; }
    // Frames drawn: each counted once, at its Clear or, for a frame with none (a frame recorder's partial
    // frame), at its end.
    uint64_t FrameCount() const { return frame_; }
    size_t TextCacheSize() const { return texts_.size(); }
    void SetTextCacheCapacity(size_t n) { textCapacity_ = n < 1 ? 1 : n; }
    void SetSpriteCacheCapacity(size_t n) { spriteCapacity_ = n < 1 ? 1 : n; }
    SDL_Renderer* renderer() const { return renderer_; }

    // SVG rasters are read from this cache when stored there, and stored after rasterising; nullptr: none.
    void SetRasterCache(std::shared_ptr<RasterCache> cache) { rasterCache_ = std::move(cache); }
    // Since this object was made: SVG rasters made by the rasteriser, and read from the raster cache.
    size_t RastersMade() const { return rastersMade_; }
    size_t RastersFromCache() const { return rastersFromCache_; }
    // Since this object was made: labels rendered with the font, and read from the raster cache (a label
    // read from there needs no font opened).
    size_t LabelsRendered() const { return labelsRendered_; }
    size_t LabelsFromCache() const { return labelsFromCache_; }

private:
    struct SpriteKey {
        std::string path;
        int width;
        int height;
    };
    struct SpriteKeyView {
        std::string_view path;
        int width;
        int height;
    };
    struct TextKey {
        std::string text;
        int size;
        uint32_t rgba;
        bool outline;
    };
    struct TextKeyView {
        std::string_view text;
        int size;
        uint32_t rgba;
        bool outline;
    };
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return Tie(a) < Tie(b);
        }
        static auto Tie(const SpriteKey& k) { return std::tuple(std::string_view(k.path), k.width, k.height); }
        static auto Tie(const SpriteKeyView& k) { return std::tuple(k.path, k.width, k.height); }
        static auto Tie(const TextKey& k) { return std::tuple(std::string_view(k.text), k.size, k.rgba, k.outline); }
        static auto Tie(const TextKeyView& k) { return std::tuple(k.text, k.size, k.rgba, k.outline); }
    };
    struct Entry {
        std::shared_ptr<SdlTexture> texture;
        uint64_t lastUse = 0;
        uint64_t lastFrame = 0;  // the frame it was last asked for
    };
    struct FontPair {
        TTF_Font* fill = nullptr;
        TTF_Font* outline = nullptr;
    };

    std::shared_ptr<SdlTexture> MakeTexture(SDL_Surface* surface, float baseAlpha = 1.f, bool opaque = false);
    // natural: the drawing's own size, so art asked for at another aspect is made to cover and squeezed.
    std::shared_ptr<SdlTexture> LoadSprite(const std::string& file, int w, int h, std::optional<Vec2> natural);
    void ReleaseUndrawnSprites();
    void CountFrame();
    void ReadScale();
    void ApplyLogicalSize();
    FontPair* Font(int pixelSize);
    const std::string* LabelFontFile();
    static int OutlineWidth(int pixelSize);
    // The label's cache key; nullopt without a cache or a readable font file.
    std::optional<RasterCache::Key> LabelKey(const std::string& utf8, int size, const TextStyle& style);
    std::shared_ptr<SdlTexture> RenderLabel(const std::string& utf8, int size, const TextStyle& style);
    template <class Map>
    void Evict(Map& map, size_t capacity);
    void ApplyClip();
    void ReportOnce(const std::string& key, const std::string& message);

    SDL_Renderer* renderer_;
    std::shared_ptr<bool> alive_;  // textures skip their destroy once the graphics (and maybe renderer) is gone
    uint64_t useClock_ = 0;
    uint64_t frame_ = 0;
    bool clearedSinceEnd_ = false;  // the frame under way was counted at its Clear
    size_t rasterCount_ = 0;
    float scale_ = 1.f;  // output pixels per logical pixel, as SDL's logical size sets it
    float scaleY_ = 1.f;
    std::map<SpriteKey, Entry, KeyLess> sprites_;
    std::map<TextKey, Entry, KeyLess> texts_;
    size_t spriteCapacity_ = kDefaultSpriteCacheCapacity;
    size_t textCapacity_ = kDefaultTextCacheCapacity;
    std::map<std::string, std::optional<std::string>, std::less<>> resolved_;  // sprite path -> file
    std::map<std::string, std::optional<Vec2>, std::less<>> naturalSizes_;
    std::set<std::string, std::less<>> reported_;
    std::map<int, FontPair> fonts_;
    std::optional<std::string> fontFile_;
    bool fontLookedUp_ = false;
    bool ttfReady_ = false;
    std::vector<Rect> clips_;
    bool clipEmpty_ = false;
    SDL_Texture* layer_ = nullptr;
    int layerWidth_ = 0, layerHeight_ = 0;
    bool inLayer_ = false;
    std::shared_ptr<RasterCache> rasterCache_;
    size_t rastersMade_ = 0;
    size_t rastersFromCache_ = 0;
    size_t labelsRendered_ = 0;
    size_t labelsFromCache_ = 0;
    struct FontDigest {
        uint64_t hash = 0;
        uint64_t length = 0;
    };
    std::optional<FontDigest> fontDigest_;  // the label font's content, which names its cached labels
    bool fontDigestRead_ = false;
};

}  // namespace engine
