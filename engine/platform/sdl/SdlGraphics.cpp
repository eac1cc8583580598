// SDL_Renderer drawing, sprite and text caches, and frame capture for screenshots.
#include "engine/platform/sdl/SdlGraphics.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlLabelRaster.h"
#include "engine/platform/sdl/SdlRasterEntry.h"
#include "engine/platform/sdl/SdlSvgRaster.h"
#include "engine/render/SpriteFile.h"
#include "engine/resources/Resources.h"

namespace engine {

class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* texture, int w, int h, float baseAlpha, bool opaque, std::shared_ptr<bool> alive)
        : texture_(texture), w_(w), h_(h), baseAlpha_(baseAlpha), opaque_(opaque), alive_(std::move(alive)) {}
    ~SdlTexture() override {
        // After the graphics is gone the renderer may be too; destroying the renderer freed the texture.
        if (texture_ && alive_ && *alive_) SDL_DestroyTexture(texture_);
    }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    int Width() const override { return w_; }
    int Height() const override { return h_; }
    SDL_Texture* Handle() const { return texture_; }
    float BaseAlpha() const { return baseAlpha_; }
    // Every pixel has full alpha: at full tint alpha it may be copied without blending.
    bool Opaque() const { return opaque_; }

    // Drawing state kept on the texture, which draws take as const: the frame it was last drawn in, and
    // the blend mode last set on the handle (so a draw sets it only when it changes).
    void MarkDrawn(uint64_t frame) const { lastDrawn_ = frame; }
    uint64_t LastDrawn() const { return lastDrawn_; }
    void SetBlending(bool blend) const {
        if (blend == blending_) return;
        SDL_SetTextureBlendMode(texture_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        blending_ = blend;
    }

private:
    SDL_Texture* texture_;
    int w_, h_;
    float baseAlpha_;
    bool opaque_;
    std::shared_ptr<bool> alive_;
    mutable uint64_t lastDrawn_ = 0;
    mutable bool blending_ = true;
};

namespace {

// The warm dark outline of the art direction.
constexpr SDL_Color kOutlineColor{0x3A, 0x2A, 0x40, 0xFF};
// The layout of every 32-bit texture (see MakeTexture). Labels (which SDL_ttf renders in it) and sprite
// rasters are kept in it in the raster cache, so what a warm start reads needs no conversion.
constexpr uint32_t kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr uint32_t kLabelFormat = kTextureFormat;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

uint32_t PackRGBA(Color c) {
    return (uint32_t(c.R8()) << 24) | (uint32_t(c.G8()) << 16) | (uint32_t(c.B8()) << 8) | uint32_t(c.A8());
}

// Logical y-up rectangle to SDL's y-down logical one, whose origin is the screen's top-left corner.
SDL_FRect ToSdl(const Rect& screen, const Rect& r) {
    return {r.x - screen.x, screen.yMax() - (r.y + r.height), r.width, r.height};
}

const SdlTexture* AsSdl(const Texture& t) { return dynamic_cast<const SdlTexture*>(&t); }

// The alpha byte a draw reaches the frame with; 0 draws nothing.
uint8_t AlphaByte(Color tint, float baseAlpha) { return Color(0, 0, 0, tint.a * baseAlpha).A8(); }

void Tint(SDL_Texture* t, Color tint, uint8_t alpha) {
    SDL_SetTextureColorMod(t, tint.R8(), tint.G8(), tint.B8());
    SDL_SetTextureAlphaMod(t, alpha);
}

// Whether every pixel of a decoded image is fully opaque (a colour key counts as transparency).
bool AllOpaque(SDL_Surface* s) {
    if (SDL_HasColorKey(s)) return false;
    const Uint32 amask = s->format->Amask;
    if (!amask) return true;
    if (s->format->BytesPerPixel != 4) return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) +
                                                          static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & amask) != amask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

// The output pixel an edge at `outputPos` starts in; a hair of slack so that pieces of one image whose
// edges meet at a whole pixel (up to float error) agree on it.
int PixelOf(float outputPos) { return static_cast<int>(std::floor(outputPos + 1e-3f)); }

// The logical coordinate SDL turns into output pixel `pixel`: SDL multiplies by the scale and truncates
// toward zero, so aim at the middle of the pixel.
float ToLogical(int pixel, float scale) {
    return (static_cast<float>(pixel) + (pixel >= 0 ? 0.5f : -0.5f)) / scale;
}

// SDL's y-down logical rectangle given so that SDL lands it w x h output pixels from output pixel (px, py).
SDL_FRect OnPixels(int px, int py, int w, int h, float sx, float sy) {
    return {ToLogical(px, sx), ToLogical(py, sy), (static_cast<float>(w) + 0.5f) / sx,
            (static_cast<float>(h) + 0.5f) / sy};
}

}  // namespace

Color SdlGraphics::Frame::At(Vec2 logical) const {
    if (width <= 0 || height <= 0) return Color::Clear();
    float sx = static_cast<float>(width) / screen.width;
    float sy = static_cast<float>(height) / screen.height;
    int x = std::clamp(static_cast<int>(std::floor((logical.x - screen.x) * sx)), 0, width - 1);
    int y = std::clamp(static_cast<int>(std::floor((screen.yMax() - logical.y) * sy)), 0, height - 1);
    uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    return Color::FromRGBA8(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24));
}

SdlGraphics::SdlGraphics(SDL_Renderer* renderer) : renderer_(renderer), alive_(std::make_shared<bool>(true)) {
    // Sprites drawn a little smaller than their raster step, and PNGs, are scaled smoothly.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (renderer_) {
        ApplyLogicalSize();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        ReadScale();
    } else {
        Log::Error("SdlGraphics was given no renderer; nothing will be drawn");
    }
    if (TTF_Init() == 0) ttfReady_ = true;
    else Log::Error(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
}

SdlGraphics::~SdlGraphics() {
    if (layer_ && renderer_) {
        if (inLayer_) SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(layer_);
    }
    sprites_.clear();
    texts_.clear();
    *alive_ = false;
    for (auto& [size, pair] : fonts_) {
        if (pair.fill) TTF_CloseFont(pair.fill);
        if (pair.outline) TTF_CloseFont(pair.outline);
    }
    if (ttfReady_) TTF_Quit();
    // IMG_Quit is left out on purpose: it is not reference counted and another backend may still load.
}

void SdlGraphics::ReportOnce(const std::string& key, const std::string& message) {
    if (reported_.insert(key).second) Log::Error(message);
}

void SdlGraphics::ApplyLogicalSize() {
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(screen().Width()), static_cast<int>(screen().Height()));
}

void SdlGraphics::SetScreen(const Screen& screen) {
    if (screen == this->screen()) return;
    Graphics::SetScreen(screen);
    if (!renderer_) return;
    // SDL keeps a clip rectangle in logical pixels of the old size; it is set again for the new one.
    ApplyLogicalSize();
    ReadScale();
    ApplyClip();
}

void SdlGraphics::ReadScale() {
    float sx = 1.f, sy = 1.f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    scale_ = sx > 0.f ? sx : 1.f;
    scaleY_ = sy > 0.f ? sy : 1.f;
}

std::shared_ptr<SdlTexture> SdlGraphics::MakeTexture(SDL_Surface* surface, float baseAlpha, bool opaque) {
    if (!renderer_ || !surface) return nullptr;
    // SDL would keep a 32-bit surface's own layout (SDL_image's RGBA32, for one), and the software
    // renderer then blends it through its generic per-pixel path; ARGB8888 onto the frame's RGB888 has a
    // fast one. Converted once here, drawn every frame.
    SurfacePtr argb;
    if (surface->format->BytesPerPixel == 4 && surface->format->format != kTextureFormat) {
        argb.reset(SDL_ConvertSurfaceFormat(surface, kTextureFormat, 0));
        if (argb) surface = argb.get();
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t) {
        Log::Error(std::string("Cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_shared<SdlTexture>(t, surface->w, surface->h, baseAlpha, opaque, alive_);
}

template <class Map>
void SdlGraphics::Evict(Map& map, size_t capacity) {
    // Oldest use first; a texture still held by a caller stays valid through its shared pointer.
    while (map.size() > capacity) {
        auto oldest = map.begin();
        for (auto it = map.begin(); it != map.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        map.erase(oldest);
    }
}

std::optional<Vec2> SdlGraphics::SpriteSize(const std::string& path) {
    if (auto it = naturalSizes_.find(path); it != naturalSizes_.end()) return it->second;
    std::optional<Vec2> size;
    auto file = SpriteFile::Resolve(path);
    if (!file) ReportOnce(path, "Sprite \"" + path + "\" not found under " + Resources::Root());
    else if (!(size = SpriteFile::NaturalSize(*file)))
        ReportOnce(path, "Sprite file " + *file + " has no readable size");
    naturalSizes_.emplace(path, size);
    resolved_.emplace(path, file);
    return size;
}

std::shared_ptr<SdlTexture> SdlGraphics::LoadSprite(const std::string& file, int w, int h,
                                                    std::optional<Vec2> natural) {
    ++rasterCount_;
    if (SpriteFile::IsSvg(file)) {
        // SDL_image keeps a drawing's proportions and fits it inside the size asked for, so art laid out
        // at another aspect (a panel stretched to its box) would be stretched again at every draw. It is
        // rasterised to cover the box instead and squeezed once, so the texture is the drawn size.
        int rw = w, rh = h;
        if (natural && natural->x > 0.f && natural->y > 0.f) {
            const double scale = std::max(w / static_cast<double>(natural->x), h / static_cast<double>(natural->y));
            const int cw = std::max(w, static_cast<int>(std::lround(natural->x * scale)));
            const int ch = std::max(h, static_cast<int>(std::lround(natural->y * scale)));
            if (cw <= 4 * w + 8 && ch <= 4 * h + 8) rw = cw, rh = ch;  // a sliver of a long drawing: stretch it
        }
        // Holds the pixels a surface read from the raster cache points into, until the texture is made.
        SdlSvgRaster::Result svg = SdlSvgRaster::Load(rasterCache_.get(), file, rw, rh);
        rastersMade_ += svg.rasterised ? 1 : 0;
        rastersFromCache_ += svg.fromCache ? 1 : 0;
        if (!svg.surface) {
            ReportOnce(file, "Cannot load sprite file " + file + ": " + IMG_GetError());
            return nullptr;
        }
        SDL_Surface* raster = svg.surface.get();
        if ((raster->w != w || raster->h != h) && raster->w >= w && raster->h >= h) {
            SurfacePtr exact(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, raster->format->format));
            if (exact && SDL_SoftStretchLinear(raster, nullptr, exact.get(), nullptr) == 0)
                return MakeTexture(exact.get(), 1.f, AllOpaque(exact.get()));
        }
        return MakeTexture(raster, 1.f, AllOpaque(raster));
    }
    SurfacePtr surface(IMG_Load(file.c_str()));
    if (!surface) {
        ReportOnce(file, "Cannot load sprite file " + file + ": " + IMG_GetError());
        return nullptr;
    }
    return MakeTexture(surface.get(), 1.f, AllOpaque(surface.get()));
}

std::shared_ptr<Texture> SdlGraphics::Sprite(const std::string& path, int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        ReportOnce(path + "#size", "Sprite \"" + path + "\" asked for at an empty size " +
                                       std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight));
        return nullptr;
    }
    auto res = resolved_.find(path);
    if (res == resolved_.end()) {
        SpriteSize(path);
        res = resolved_.find(path);
    }
    if (res == resolved_.end() || !res->second) return nullptr;
    const std::string& file = *res->second;
    // A PNG is decoded once at its own size and scaled when drawn.
    if (!SpriteFile::IsSvg(file)) pixelWidth = pixelHeight = 0;

    if (auto it = sprites_.find(SpriteKeyView{path, pixelWidth, pixelHeight}); it != sprites_.end()) {
        it->second.lastUse = ++useClock_;
        it->second.lastFrame = frame_;
        return it->second.texture;
    }
    if (reported_.count(file)) return nullptr;  // failed to decode before
    auto natural = naturalSizes_.find(path);
    auto texture = LoadSprite(file, pixelWidth, pixelHeight,
                              natural != naturalSizes_.end() ? natural->second : std::optional<Vec2>());
    if (!texture) return nullptr;
    sprites_.emplace(SpriteKey{path, pixelWidth, pixelHeight}, Entry{texture, ++useClock_, frame_});
    Evict(sprites_, spriteCapacity_);
    return texture;
}

const std::string* SdlGraphics::LabelFontFile() {
    if (!fontLookedUp_) {
        fontLookedUp_ = true;
        fontFile_ = Resources::ResolveFile("Fonts/DejaVuSans-Bold", {".ttf"});
        if (!fontFile_) Log::Error("Label font Fonts/DejaVuSans-Bold.ttf not found under " + Resources::Root());
    }
    return fontFile_ ? &*fontFile_ : nullptr;
}

int SdlGraphics::OutlineWidth(int pixelSize) { return std::max(1, static_cast<int>(std::lround(pixelSize * 0.08f))); }

SdlGraphics::FontPair* SdlGraphics::Font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return &it->second;
    if (!ttfReady_) return nullptr;
    const std::string* file = LabelFontFile();
    if (!file) return nullptr;
    FontPair pair;
    pair.fill = TTF_OpenFont(file->c_str(), pixelSize);
    pair.outline = TTF_OpenFont(file->c_str(), pixelSize);
    if (!pair.fill || !pair.outline) {
        ReportOnce("font", "Cannot open the label font " + *file + ": " + TTF_GetError());
        if (pair.fill) TTF_CloseFont(pair.fill);
        if (pair.outline) TTF_CloseFont(pair.outline);
        return nullptr;
    }
    TTF_SetFontOutline(pair.outline, OutlineWidth(pixelSize));
    return &fonts_.emplace(pixelSize, pair).first->second;
}

std::optional<RasterCache::Key> SdlGraphics::LabelKey(const std::string& utf8, int size, const TextStyle& style) {
    if (!ttfReady_ || !rasterCache_ || !rasterCache_->IsEnabled()) return std::nullopt;
    if (!fontDigestRead_) {
        fontDigestRead_ = true;
        if (const std::string* file = LabelFontFile()) {
            std::ifstream in(*file, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            if (in.good() || in.eof()) fontDigest_ = FontDigest{RasterCache::Hash64(bytes), bytes.size()};
        }
    }
    if (!fontDigest_) return std::nullopt;
    SdlLabelRaster::Look look;
    look.pixelSize = size;
    look.fillRgb = PackRGBA(style.color.WithAlpha(1.f));
    look.outline = style.outline;
    look.outlineWidth = style.outline ? OutlineWidth(size) : 0;
    look.outlineRgba = style.outline ? (uint32_t(kOutlineColor.r) << 24 | uint32_t(kOutlineColor.g) << 16 |
                                        uint32_t(kOutlineColor.b) << 8 | kOutlineColor.a)
                                     : 0;
    return SdlLabelRaster::MakeKey(fontDigest_->hash, fontDigest_->length, utf8, look);
}

std::shared_ptr<SdlTexture> SdlGraphics::RenderLabel(const std::string& utf8, int size, const TextStyle& style) {
    const std::optional<RasterCache::Key> key = LabelKey(utf8, size, style);
    if (key) {
        SdlRasterEntry::Stored stored = SdlRasterEntry::Read(*rasterCache_, *key, kLabelFormat);
        if (stored.surface) {
            ++labelsFromCache_;
            return MakeTexture(stored.surface.get(), style.color.a);
        }
    }
    FontPair* font = Font(size);
    if (!font) return nullptr;
    // Glyphs are rendered opaque and the style's alpha applied when drawn, so the outline and the fill
    // fade together.
    const SDL_Color fill{style.color.R8(), style.color.G8(), style.color.B8(), 0xFF};
    SurfacePtr surface(TTF_RenderUTF8_Blended(font->fill, utf8.c_str(), fill));
    if (surface && style.outline) {
        SurfacePtr back(TTF_RenderUTF8_Blended(font->outline, utf8.c_str(), kOutlineColor));
        if (back) {
            int o = TTF_GetFontOutline(font->outline);
            SDL_Rect at{o, o, surface->w, surface->h};
            SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(surface.get(), nullptr, back.get(), &at);
            surface = std::move(back);
        }
    }
    if (!surface) {
        ReportOnce("text:" + utf8, "Cannot render text \"" + utf8 + "\": " + TTF_GetError());
        return nullptr;
    }
    ++labelsRendered_;
    if (key && frame_ <= kLabelStoreFrames) SdlRasterEntry::Write(*rasterCache_, *key, surface.get(), kLabelFormat);
    return MakeTexture(surface.get(), style.color.a);
}

std::shared_ptr<Texture> SdlGraphics::Text(const std::string& utf8, const TextStyle& style) {
    const int size = std::clamp(style.pixelSize, 1, 512);
    const TextKeyView view{utf8, size, PackRGBA(style.color), style.outline};
    if (auto it = texts_.find(view); it != texts_.end()) {
        it->second.lastUse = ++useClock_;
        return it->second.texture;
    }
    std::shared_ptr<SdlTexture> texture;
    if (utf8.empty()) {
        // No pixels, only the line's height, which the font gives.
        FontPair* font = Font(size);
        if (!font) return nullptr;
        int outline = style.outline ? TTF_GetFontOutline(font->outline) : 0;
        texture =
            std::make_shared<SdlTexture>(nullptr, 0, TTF_FontHeight(font->fill) + 2 * outline, 1.f, false, alive_);
    } else {
        texture = RenderLabel(utf8, size, style);
        if (!texture) return nullptr;
    }
    texts_.emplace(TextKey{utf8, size, view.rgba, style.outline}, Entry{texture, ++useClock_, frame_});
    Evict(texts_, textCapacity_);
    return texture;
}

void SdlGraphics::DrawTexture(const Texture& texture, const Rect& dst, Color tint, float rotationDegrees,
                              Vec2 pivot, bool flipX, bool flipY) {
    if (!renderer_ || clipEmpty_ || dst.width <= 0.f || dst.height <= 0.f) return;
    const SdlTexture* t = AsSdl(texture);
    if (!t || !t->Handle()) return;
    const uint8_t alpha = AlphaByte(tint, t->BaseAlpha());
    if (alpha == 0) return;
    t->MarkDrawn(frame_);
    Tint(t->Handle(), tint, alpha);
    SDL_FRect d = ToSdl(screen().Bounds(), dst);
    // A texture made at the drawn size is placed on whole output pixels, where SDL copies it unscaled.
    if (t->Width() == std::lround(d.w * scale_) && t->Height() == std::lround(d.h * scaleY_))
        d = OnPixels(PixelOf(d.x * scale_), PixelOf(d.y * scaleY_), t->Width(), t->Height(), scale_, scaleY_);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    const bool straight = rotationDegrees == 0.f && flip == 0;
    // Blending an opaque pixel at full alpha gives the pixel itself; the straight copy skips the blend.
    // (A turned copy keeps blending: its corners are transparent whatever the art.)
    t->SetBlending(!(straight && alpha == 0xFF && t->Opaque()));
    if (straight) {
        SDL_RenderCopyF(renderer_, t->Handle(), nullptr, &d);
        return;
    }
    // Our angles turn counter-clockwise with y up; SDL's turn clockwise with y down.
    SDL_FPoint centre{pivot.x * d.w, (1.f - pivot.y) * d.h};
    SDL_RenderCopyExF(renderer_, t->Handle(), nullptr, &d, -rotationDegrees, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlGraphics::DrawTexturePart(const Texture& texture, const Rect& src, const Rect& dst, Color tint) {
    if (!renderer_ || clipEmpty_ || dst.width <= 0.f || dst.height <= 0.f) return;
    const SdlTexture* t = AsSdl(texture);
    if (!t || !t->Handle()) return;
    const uint8_t alpha = AlphaByte(tint, t->BaseAlpha());
    if (alpha == 0) return;
    const int x0 = std::clamp(static_cast<int>(std::lround(src.x)), 0, t->Width());
    const int x1 = std::clamp(static_cast<int>(std::lround(src.xMax())), 0, t->Width());
    const int y0 = std::clamp(static_cast<int>(std::lround(src.y)), 0, t->Height());
    const int y1 = std::clamp(static_cast<int>(std::lround(src.yMax())), 0, t->Height());
    if (x1 <= x0 || y1 <= y0) return;
    t->MarkDrawn(frame_);
    SDL_Rect s{x0, t->Height() - y1, x1 - x0, y1 - y0};
    SDL_FRect d = ToSdl(screen().Bounds(), dst);
    if (s.w == std::lround(d.w * scale_) && s.h == std::lround(d.h * scaleY_)) {
        // Placed from the whole image's origin, so the pieces of one image (a radial fill's strips) tile
        // without gaps or overlaps.
        const int ox = PixelOf(d.x * scale_ - static_cast<float>(s.x));
        const int oy = PixelOf(d.y * scaleY_ - static_cast<float>(s.y));
        d = OnPixels(ox + s.x, oy + s.y, s.w, s.h, scale_, scaleY_);
    }
    Tint(t->Handle(), tint, alpha);
    t->SetBlending(!(alpha == 0xFF && t->Opaque()));
    SDL_RenderCopyF(renderer_, t->Handle(), &s, &d);
}

void SdlGraphics::FillRect(const Rect& rect, Color color) {
    if (!renderer_ || clipEmpty_ || rect.width <= 0.f || rect.height <= 0.f || color.A8() == 0) return;
    SDL_SetRenderDrawColor(renderer_, color.R8(), color.G8(), color.B8(), color.A8());
    SDL_FRect d = ToSdl(screen().Bounds(), rect);
    SDL_RenderFillRectF(renderer_, &d);
}

void SdlGraphics::ApplyClip() {
    clipEmpty_ = false;
    if (!renderer_) return;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& c = clips_.back();
    const Rect screen = this->screen().Bounds();
    const int left = static_cast<int>(std::floor(c.x - screen.x));
    const int right = static_cast<int>(std::ceil(c.xMax() - screen.x));
    const int top = static_cast<int>(std::floor(screen.yMax() - c.yMax()));
    const int bottom = static_cast<int>(std::ceil(screen.yMax() - c.y));
    if (right <= left || bottom <= top) {
        // SDL reads an empty clip rectangle as "no clipping"; draw nothing instead.
        clipEmpty_ = true;
        return;
    }
    SDL_Rect r{left, top, right - left, bottom - top};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlGraphics::PushClip(const Rect& rect) {
    clips_.push_back(clips_.empty() ? rect : rect.Intersection(clips_.back()));
    ApplyClip();
}

void SdlGraphics::PopClip() {
    if (clips_.empty()) {
        Log::Error("PopClip without a matching PushClip");
        return;
    }
    clips_.pop_back();
    ApplyClip();
}

void SdlGraphics::ReleaseUndrawnSprites() {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        const uint64_t last = std::max(it->second.lastFrame, it->second.texture->LastDrawn());
        // A raster held elsewhere costs nothing more to keep listed, and a frame recorder holds the ones it
        // keeps on screen without drawing them again.
        const bool heldElsewhere = it->second.texture.use_count() > 1;
        if (!heldElsewhere && frame_ - last > kReleaseFrames) it = sprites_.erase(it);
        else ++it;
    }
}

void SdlGraphics::CountFrame() {
    ++frame_;
    if (frame_ % kSweepFrames == 0) ReleaseUndrawnSprites();
}

void SdlGraphics::EndFrame() {
    if (!clearedSinceEnd_) CountFrame();
    clearedSinceEnd_ = false;
}

void SdlGraphics::Clear(Color color) {
    CountFrame();
    clearedSinceEnd_ = true;
    if (!clips_.empty()) {
        Log::Error("A frame started with " + std::to_string(clips_.size()) + " clip rectangles still pushed");
        clips_.clear();
    }
    ApplyClip();
    if (!renderer_) return;
    ReadScale();  // a window may have been resized since the last frame
    // SDL_RenderClear fills the whole output, bars included. When the game area is the whole output (the
    // offscreen target, a window of the game's own shape) one clear in the background colour is the
    // cheapest frame start; otherwise the bars are cleared black and the game area filled unblended, since
    // a blended fill costs a blend per pixel even at full alpha.
    int outW = 0, outH = 0;
    SDL_Rect vp{};
    float sx = 1.f, sy = 1.f;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_RenderGetViewport(renderer_, &vp);
    SDL_RenderGetScale(renderer_, &sx, &sy);
    const bool fullOutput = vp.x == 0 && vp.y == 0 && std::lround(vp.w * sx) >= outW && std::lround(vp.h * sy) >= outH;
    if (fullOutput) {
        SDL_SetRenderDrawColor(renderer_, color.R8(), color.G8(), color.B8(), 0xFF);
        SDL_RenderClear(renderer_);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, color.R8(), color.G8(), color.B8(), 0xFF);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_FRect all{0.f, 0.f, screen().Width(), screen().Height()};
    SDL_RenderFillRectF(renderer_, &all);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

bool SdlGraphics::OneToOne() const {
    if (!renderer_) return false;
    int outW = 0, outH = 0;
    SDL_Rect vp{};
    float sx = 1.f, sy = 1.f;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) return false;
    SDL_RenderGetViewport(renderer_, &vp);
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return outW == static_cast<int>(screen().Width()) && outH == static_cast<int>(screen().Height()) && vp.x == 0 &&
           vp.y == 0 && sx == 1.f && sy == 1.f;
}

bool SdlGraphics::BeginLayer() {
    if (!renderer_ || inLayer_ || !OneToOne()) return false;
    const int w = static_cast<int>(screen().Width()), h = static_cast<int>(screen().Height());
    if (layer_ && (layerWidth_ != w || layerHeight_ != h)) {
        SDL_DestroyTexture(layer_);
        layer_ = nullptr;
    }
    if (!layer_) {
        // The frame's own format, so drawing into the layer blends exactly as drawing onto the frame.
        Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) format = SDL_GetWindowPixelFormat(window);
        if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
        layer_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!layer_) {
            ReportOnce("layer", std::string("Cannot make the drawing layer: ") + SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
        layerWidth_ = w;
        layerHeight_ = h;
    }
    if (SDL_SetRenderTarget(renderer_, layer_) != 0) {
        ReportOnce("layer-target", std::string("Cannot draw into the layer: ") + SDL_GetError());
        return false;
    }
    inLayer_ = true;
    ApplyClip();
    return true;
}

void SdlGraphics::EndLayer() {
    if (!inLayer_) return;
    inLayer_ = false;
    SDL_SetRenderTarget(renderer_, nullptr);
    ApplyClip();
}

void SdlGraphics::DrawLayer(const Rect& region) {
    if (!renderer_ || !layer_ || inLayer_ || clipEmpty_) return;
    // Whole pixels inside the layer, which holds the screen from its bottom-left corner: an unscaled copy,
    // which SDL clips pixel for pixel.
    const Rect screen = this->screen().Bounds();
    const float rx = region.x - screen.x, ry = region.y - screen.y;
    const int x0 = std::clamp(static_cast<int>(std::floor(rx)), 0, layerWidth_);
    const int x1 = std::clamp(static_cast<int>(std::ceil(rx + region.width)), 0, layerWidth_);
    const int y0 = std::clamp(static_cast<int>(std::floor(ry)), 0, layerHeight_);
    const int y1 = std::clamp(static_cast<int>(std::ceil(ry + region.height)), 0, layerHeight_);
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Rect s{x0, layerHeight_ - y1, x1 - x0, y1 - y0};
    SDL_Rect d = s;
    SDL_RenderCopy(renderer_, layer_, &s, &d);
}

std::shared_ptr<Texture> SdlGraphics::Prescaled(const Texture& texture, const Rect& src, int width, int height) {
    if (!renderer_ || inLayer_ || width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
    const SdlTexture* t = AsSdl(texture);
    if (!t || !t->Handle()) return nullptr;
    // The part as DrawTexturePart rounds it.
    const int x0 = std::clamp(static_cast<int>(std::lround(src.x)), 0, t->Width());
    const int x1 = std::clamp(static_cast<int>(std::lround(src.xMax())), 0, t->Width());
    const int y0 = std::clamp(static_cast<int>(std::lround(src.y)), 0, t->Height());
    const int y1 = std::clamp(static_cast<int>(std::lround(src.yMax())), 0, t->Height());
    if (x1 <= x0 || y1 <= y0) return nullptr;
    // SDL scales a blended copy into a surface of the source's format and the destination's size, then
    // blends that unscaled; scaling unblended into a target of that format and size gives the same pixels,
    // and drawing it blends through the same blitter.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_QueryTexture(t->Handle(), &format, nullptr, nullptr, nullptr) != 0 || SDL_BYTESPERPIXEL(format) != 4)
        return nullptr;
    SDL_Texture* out = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!out) {
        ReportOnce("prescale", std::string("Cannot make a scaled copy: ") + SDL_GetError());
        return nullptr;
    }
    if (SDL_SetRenderTarget(renderer_, out) != 0) {
        ReportOnce("prescale-target", std::string("Cannot draw a scaled copy: ") + SDL_GetError());
        SDL_DestroyTexture(out);
        return nullptr;
    }
    // The copy keeps the source's opacity, so each draw picks its blend mode as it would for the source.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(t->Handle(), &blend);
    SDL_SetTextureBlendMode(t->Handle(), SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t->Handle(), 0xFF, 0xFF, 0xFF);
    SDL_SetTextureAlphaMod(t->Handle(), 0xFF);
    SDL_Rect s{x0, t->Height() - y1, x1 - x0, y1 - y0};
    SDL_RenderCopy(renderer_, t->Handle(), &s, nullptr);
    SDL_SetTextureBlendMode(t->Handle(), blend);
    SDL_SetRenderTarget(renderer_, nullptr);
    ApplyClip();
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    return std::make_shared<SdlTexture>(out, width, height, t->BaseAlpha(), t->Opaque(), alive_);
}

std::optional<SdlGraphics::Frame> SdlGraphics::CaptureFrame() {
    if (!renderer_) return std::nullopt;
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0) {
        Log::Error(std::string("Cannot read the renderer size: ") + SDL_GetError());
        return std::nullopt;
    }
    // With no rectangle SDL reads the letterboxed game area; the buffer is sized for the whole output so
    // a rounding difference in that area can never overrun it.
    SDL_Rect vp;
    float sx = 1.f, sy = 1.f;
    SDL_RenderGetViewport(renderer_, &vp);
    SDL_RenderGetScale(renderer_, &sx, &sy);
    Frame frame;
    frame.screen = screen().Bounds();
    frame.width = std::clamp(static_cast<int>(std::floor(static_cast<float>(vp.w) * sx)), 1, outW);
    frame.height = std::clamp(static_cast<int>(std::floor(static_cast<float>(vp.h) * sy)), 1, outH);
    std::vector<uint32_t> buffer(static_cast<size_t>(outW) * static_cast<size_t>(outH));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, buffer.data(), outW * 4) != 0) {
        Log::Error(std::string("Cannot read the frame: ") + SDL_GetError());
        return std::nullopt;
    }
    frame.pixels.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y)
        std::copy_n(buffer.begin() + static_cast<ptrdiff_t>(y) * outW, frame.width,
                    frame.pixels.begin() + static_cast<ptrdiff_t>(y) * frame.width);
    return frame;
}

bool SdlGraphics::SaveScreenshot(const std::string& pngPath) {
    auto frame = CaptureFrame();
    if (!frame) return false;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(frame->pixels.data(), frame->width, frame->height, 32,
                                                          frame->width * 4, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        Log::Error(std::string("Cannot make the screenshot surface: ") + SDL_GetError());
        return false;
    }
    if (IMG_SavePNG(surface.get(), pngPath.c_str()) != 0) {
        Log::Error("Cannot write screenshot " + pngPath + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
