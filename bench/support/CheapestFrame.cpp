// Preparing and drawing the floor picture of a recorded frame.
#include "bench/support/CheapestFrame.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/render/Graphics.h"
#include "engine/render/SpriteFile.h"
#include "engine/resources/Resources.h"

namespace zorvalebench {
namespace {

// The game's label outline colour; texts must come out as the game makes them.
constexpr SDL_Color kOutlineColor{0x3A, 0x2A, 0x40, 0xFF};

// Frees through SDL, so every early return in the helpers below releases its surface.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Red goes in the top byte and alpha in the lowest, and Draw takes them apart with the same
// shifts: 0x12, 0x34, 0x56, 0xFF becomes 0x123456FF.
uint32_t Pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | uint32_t(a);
}
// Clamped first so the cast cannot wrap; 0.5 gives 128. An alpha under about 0.002 comes out as 0,
// which Prepare treats as nothing to draw.
uint8_t To8(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// A logical y-up rectangle to whole output pixels from the screen's top-left corner, y down; edges rounded
// so neighbours still meet.
SDL_Rect Whole(const engine::Rect& screen, const engine::Rect& r) {
    // Both edges are rounded and the width taken between them. From 10.4 to 15.7 this gives 10 to
    // 16, and a neighbour starting at 15.7 starts at 16 too; rounding the width 5.3 by itself
    // would leave a gap.
    const int left = static_cast<int>(std::lround(r.x - screen.x));
    const int right = static_cast<int>(std::lround(r.x + r.width - screen.x));
    // The upper edge in y-up coordinates becomes the smaller y here: with yMax 1280, a rectangle
    // at y 100 and 50 high runs from 1130 to 1180.
    const int top = static_cast<int>(std::lround(screen.yMax() - (r.y + r.height)));
    const int bottom = static_cast<int>(std::lround(screen.yMax() - r.y));
    return {left, top, right - left, bottom - top};
}

// A rectangle that only touches an edge counts as outside, since it covers no pixel. Empty sizes
// are not looked for here, so callers test them separately.
bool OffScreen(const engine::Rect& screen, const SDL_Rect& r) {
    return r.x >= static_cast<int>(screen.width) || r.y >= static_cast<int>(screen.height) || r.x + r.w <= 0 ||
           r.y + r.h <= 0;
}

// Tells whether a copy may skip blending. A failed conversion answers false, which costs speed but
// keeps the picture right.
bool AllOpaque(SDL_Surface* surface) {
    SurfacePtr argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return false;
    if (SDL_MUSTLOCK(argb.get())) SDL_LockSurface(argb.get());
    bool opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond the
        // width.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(argb.get())) SDL_UnlockSurface(argb.get());
    return opaque;
}

// The image stretched once, beforehand, to exactly w x h, so every frame copies it 1 : 1.
SurfacePtr ExactSize(SurfacePtr surface, int w, int h) {
    // A null surface passes straight through, so callers can check for it once, after this call.
    if (!surface || (surface->w == w && surface->h == h)) return surface;
    // SDL's linear stretch wants both surfaces in the same 32-bit format, hence the conversion
    // even when only the size differs.
    SurfacePtr from(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    SurfacePtr to(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    // When any step fails the image comes back at its old size instead of null; for a sprite,
    // Prepare then counts the copy in stats_.scaled.
    if (!from || !to || SDL_SoftStretchLinear(from.get(), nullptr, to.get(), nullptr) != 0) return surface;
    return to;
}

SurfacePtr LoadSvg(const std::string& file, int w, int h) {
    SurfacePtr surface;
    if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
        surface.reset(IMG_LoadSizedSVG_RW(rw, w, h));
        // The SVG loader leaves the stream open, so it is closed here whether or not the drawing
        // could be read.
        SDL_RWclose(rw);
    }
    return surface;
}

}  // namespace

// Does all the costly work up front: Prepare turns the recording into ops_ and their textures, and
// Draw only replays them. When a check here fails, ops_ stays empty and error_ holds the reason.
CheapestFrame::CheapestFrame(SDL_Renderer* renderer, const RecordedFrame& frame) : renderer_(renderer) {
    int w = 0, h = 0;
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        Fail("no renderer");
        return;
    }
    // Whole logical pixels are whole output pixels only on a target of the screen's own size.
    const engine::Screen screen = engine::Screen::ForOutput(w, h);
    // Whole and the clip code apply an offset and a y flip but no scale, so a target of another
    // size would put every rectangle in the wrong place.
    if (w != static_cast<int>(screen.Width()) || h != static_cast<int>(screen.Height())) {
        Fail("the target is " + std::to_string(w) + "x" + std::to_string(h) + ", not a screen's own size");
        return;
    }
    screen_ = screen.Bounds();
    // Must come before Prepare, because TextRaster reads ttf_. A failure is no error yet: a
    // picture without texts can still be prepared.
    ttf_ = TTF_Init() == 0;
    Prepare(frame);
}

// Textures belong to the renderer, so this object must go before the renderer does; the floor
// bench declares it after the rig for that order.
CheapestFrame::~CheapestFrame() {
    for (auto& [key, raster] : sprites_)
        if (raster.texture) SDL_DestroyTexture(raster.texture);
    for (auto& [key, raster] : texts_)
        if (raster.texture) SDL_DestroyTexture(raster.texture);
    // Fonts are closed while SDL_ttf is still up. The map can hold null for a font that did not
    // open.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttf_) TTF_Quit();
}

// Copies the pixels into a texture; the caller keeps the surface and still has to free it.
std::optional<CheapestFrame::Raster> CheapestFrame::MakeRaster(SDL_Surface* surface) {
    // ARGB8888, which the software renderer blends onto the frame's RGB888 fastest (SDL would otherwise
    // keep SDL_image's RGBA32 and blend it through its generic path).
    SurfacePtr argb;
    if (surface->format->BytesPerPixel == 4 && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        // If the conversion fails, the original surface is used, which is slower to blend but
        // shows the same picture.
        if (argb) surface = argb.get();
    }
    Raster raster;
    raster.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!raster.texture) {
        Fail(std::string("cannot make a texture: ") + SDL_GetError());
        return std::nullopt;
    }
    raster.width = surface->w;
    raster.height = surface->h;
    // Has to agree with the initial value of Raster::blend, because Draw leaves out the SDL call
    // when the recorded mode already matches.
    SDL_SetTextureBlendMode(raster.texture, SDL_BLENDMODE_BLEND);
    return raster;
}

// Keeps the first reason, as later ones tend to follow from it, and empties ops_ so that no half
// picture is drawn. Prepare must return straight after a failure, or it would go on adding to the
// emptied list.
bool CheapestFrame::Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    ops_.clear();
    return false;
}

// One texture per path and size, so the same art drawn at two sizes gets two rasters, and repeated
// draws share one.
CheapestFrame::Raster* CheapestFrame::SpriteRaster(const std::string& path, int width, int height) {
    SpriteKey key{path, width, height};
    if (auto it = sprites_.find(key); it != sprites_.end()) return &it->second;
    // Only vector art can be rasterised sharply at any size asked for, so another kind of file
    // fails the whole picture.
    auto file = engine::SpriteFile::Resolve(path);
    if (!file || !engine::SpriteFile::IsSvg(*file)) {
        Fail("sprite \"" + path + "\" is not an SVG under " + engine::Resources::Root());
        return nullptr;
    }
    SurfacePtr surface = LoadSvg(*file, width, height);
    // SDL_image keeps the drawing's proportions and fits it inside the size asked for. Art drawn stretched
    // (a square panel as a wide box) is rasterised to cover the box and squeezed once to it.
    if (surface && (surface->w != width || surface->h != height)) {
        if (auto natural = engine::SpriteFile::NaturalSize(*file); natural && natural->x > 0.f && natural->y > 0.f) {
            // The larger ratio makes the drawing cover the box. Art of 100 x 100 wanted at 300 x
            // 100 first loads as 100 x 100; the scale is max(3, 1) = 3, so it is loaded again at
            // 300 x 300 and squeezed to 300 x 100.
            const float scale = std::max(static_cast<float>(width) / natural->x, static_cast<float>(height) / natural->y);
            SurfacePtr cover = LoadSvg(*file, std::max(width, static_cast<int>(std::ceil(natural->x * scale))),
                                       std::max(height, static_cast<int>(std::ceil(natural->y * scale))));
            // Without a covering raster the fitted one is kept and stretched instead.
            if (cover) surface = std::move(cover);
        }
        surface = ExactSize(std::move(surface), width, height);
    }
    if (!surface) {
        Fail("cannot rasterise " + *file + ": " + IMG_GetError());
        return nullptr;
    }
    std::optional<Raster> raster = MakeRaster(surface.get());
    if (!raster) return nullptr;
    // Measured on the final pixels, after any stretch, since the answer decides in Prepare whether
    // blending can be left out.
    raster->opaque = AllOpaque(surface.get());
    ++stats_.rasters;
    // Ops keep this pointer. Entries of a std::map stay where they are as others are added, so it
    // holds until the destructor; a container that moves its elements would break that.
    return &sprites_.emplace(std::move(key), *raster).first->second;
}

// The outline is a setting of the open font itself, so plain and outlined text of one size need
// two fonts.
TTF_Font* CheapestFrame::Font(int pixelSize, bool outline) {
    const auto key = std::make_pair(pixelSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    if (auto file = engine::Resources::ResolveFile("Fonts/DejaVuSans-Bold", {".ttf"})) {
        font = TTF_OpenFont(file->c_str(), pixelSize);
        // The outline is 8% of the size but at least one pixel: 40 gives 3, while 5 would round to
        // 0 and gets 1.
        if (font && outline) TTF_SetFontOutline(font, std::max(1, static_cast<int>(std::lround(pixelSize * 0.08f))));
    }
    // Null is stored as well, so a font that cannot be opened is tried once and not again for each
    // text.
    fonts_.emplace(key, font);
    return font;
}

CheapestFrame::Raster* CheapestFrame::TextRaster(const TextureSource& source, int width, int height) {
    const engine::TextStyle& style = source.style;
    const int size = std::clamp(style.pixelSize, 1, 512);
    const engine::Color c = style.color;
    // The alpha is part of the key because baseAlpha is kept per raster. A size of 0 x 0 stands
    // for the text's own size and so never shares an entry with a stretched one.
    TextKey key{source.text, size, Pack(c.R8(), c.G8(), c.B8(), c.A8()), style.outline, width, height};
    if (auto it = texts_.find(key); it != texts_.end()) return &it->second;
    TTF_Font* fill = ttf_ ? Font(size, false) : nullptr;
    TTF_Font* outline = style.outline && fill ? Font(size, true) : nullptr;
    if (!fill || (style.outline && !outline)) {
        Fail("cannot open the label font under " + engine::Resources::Root());
        return nullptr;
    }
    // As the game does: opaque glyphs over their outline, the style's alpha applied when drawn.
    SurfacePtr surface(TTF_RenderUTF8_Blended(fill, source.text.c_str(), SDL_Color{c.R8(), c.G8(), c.B8(), 0xFF}));
    if (surface && outline) {
        SurfacePtr back(TTF_RenderUTF8_Blended(outline, source.text.c_str(), kOutlineColor));
        if (back) {
            // The outlined text is larger by the outline's width on each side, so the fill goes in
            // at (o, o) to sit centred on it. The blit uses only the position of the rectangle,
            // not its size.
            const int o = TTF_GetFontOutline(outline);
            SDL_Rect at{o, o, surface->w, surface->h};
            SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(surface.get(), nullptr, back.get(), &at);
            surface = std::move(back);
        }
    }
    if (!surface) {
        Fail("cannot render text \"" + source.text + "\": " + TTF_GetError());
        return nullptr;
    }
    // A text drawn scaled (a pulsing badge) is stretched once to the size it lands at.
    if (width > 0 && height > 0) surface = ExactSize(std::move(surface), width, height);
    std::optional<Raster> raster = MakeRaster(surface.get());
    if (!raster) return nullptr;
    // The glyphs were drawn fully opaque, so the style's alpha is handed on here and multiplied in
    // by Prepare. The opaque flag stays false, so texts are blended.
    raster->baseAlpha = c.a;
    ++stats_.texts;
    return &texts_.emplace(std::move(key), *raster).first->second;
}

// Walks the calls in their recorded order, which ops_ must keep because later draws cover earlier
// ones. Clips, geometry and textures are all settled here, and draws that would leave no pixel are
// dropped.
void CheapestFrame::Prepare(const RecordedFrame& frame) {
    std::vector<engine::Rect> clips;
    bool clipEmpty = false;
    auto applyClip = [&] {
        clipEmpty = false;
        Op op;
        if (clips.empty()) {
            op.kind = Op::Kind::NoClip;
            ops_.push_back(op);
            return;
        }
        // The same whole-pixel clip the game's backend sets.
        const engine::Rect& c = clips.back();
        // Rounded outwards, so a partly covered pixel stays inside the clip: 10.6 to 20.2 becomes
        // 10 to 21.
        const int left = static_cast<int>(std::floor(c.x - screen_.x));
        const int right = static_cast<int>(std::ceil(c.xMax() - screen_.x));
        const int top = static_cast<int>(std::floor(screen_.yMax() - c.yMax()));
        const int bottom = static_cast<int>(std::ceil(screen_.yMax() - c.y));
        if (right <= left || bottom <= top) {
            // No op is added for an empty clip. Fills and textures are skipped instead until the
            // next push or pop sets the flag anew.
            clipEmpty = true;
            return;
        }
        op.kind = Op::Kind::Clip;
        op.dst = {left, top, right - left, bottom - top};
        ops_.push_back(op);
    };

    for (const DrawCall& call : frame.calls) {
        switch (call.kind) {
            case DrawCall::Kind::Clear: {
                Op op;
                op.kind = Op::Kind::Clear;
                op.mods = Pack(call.color.R8(), call.color.G8(), call.color.B8(), 0xFF);
                ops_.push_back(op);
                break;
            }
            case DrawCall::Kind::PushClip: {
                engine::Rect r = call.dst;
                if (!clips.empty()) {
                    // The top of the stack is already cut to its own parents, so one intersection
                    // is enough: 80 to 150 inside 0 to 100 leaves 80 to 100. Clips that do not
                    // meet get a size of zero, not a negative one.
                    const engine::Rect& o = clips.back();
                    const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
                    const float x1 = std::min(r.xMax(), o.xMax()), y1 = std::min(r.yMax(), o.yMax());
                    r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
                }
                clips.push_back(r);
                applyClip();
                break;
            }
            case DrawCall::Kind::PopClip:
                // Goes back to the enclosing clip, or to none; a pop without a push is tolerated.
                if (!clips.empty()) clips.pop_back();
                applyClip();
                break;
            case DrawCall::Kind::Fill: {
                const SDL_Rect dst = Whole(screen_, call.dst);
                const uint8_t a = To8(call.color.a);
                if (clipEmpty || a == 0 || dst.w <= 0 || dst.h <= 0 || OffScreen(screen_, dst)) {
                    ++stats_.skipped;
                    break;
                }
                Op op;
                op.kind = Op::Kind::Fill;
                op.dst = dst;
                op.mods = Pack(call.color.R8(), call.color.G8(), call.color.B8(), a);
                // A fully opaque fill simply overwrites what is beneath it, which saves reading
                // the target.
                op.blend = a == 0xFF ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
                ops_.push_back(op);
                ++stats_.fills;
                break;
            }
            case DrawCall::Kind::Texture:
            case DrawCall::Kind::TexturePart: {
                if (call.source < 0 || call.source >= static_cast<int>(frame.sources.size())) break;
                const TextureSource& source = frame.sources[static_cast<size_t>(call.source)];
                const SDL_Rect dst = Whole(screen_, call.dst);
                const bool turned = call.rotation != 0.f || call.flipX || call.flipY;
                // A rotated rectangle can reach the screen although its unrotated one lies
                // outside, so the off-screen test applies to unturned draws only.
                if (clipEmpty || dst.w <= 0 || dst.h <= 0 || (!turned && OffScreen(screen_, dst)) ||
                    To8(call.color.a * (source.isText ? source.style.color.a : 1.f)) == 0) {
                    ++stats_.skipped;
                    break;
                }
                Op op;
                op.dst = dst;
                if (call.kind == DrawCall::Kind::TexturePart) {
                    // The part the game cut from its raster, cut from a raster sized so the part lands 1 : 1.
                    const int tw = call.textureWidth, th = call.textureHeight;
                    const int x0 = std::clamp(static_cast<int>(std::lround(call.src.x)), 0, tw);
                    const int x1 = std::clamp(static_cast<int>(std::lround(call.src.xMax())), 0, tw);
                    const int y0 = std::clamp(static_cast<int>(std::lround(call.src.y)), 0, th);
                    const int y1 = std::clamp(static_cast<int>(std::lround(call.src.yMax())), 0, th);
                    if (x1 <= x0 || y1 <= y0 || source.isText) {
                        ++stats_.skipped;
                        break;
                    }
                    // Output pixels per pixel of the game's texture. A part from 50 to 100 of a
                    // 200 wide texture, landing 100 wide, gives 2: the raster is made 400 wide and
                    // the part cut from 100 to 200, so it copies 1 : 1.
                    const double sx = static_cast<double>(dst.w) / (x1 - x0);
                    const double sy = static_cast<double>(dst.h) / (y1 - y0);
                    op.raster = SpriteRaster(source.sprite, std::max(1, static_cast<int>(std::lround(tw * sx))),
                                             std::max(1, static_cast<int>(std::lround(th * sy))));
                    if (!op.raster) return;
                    op.hasSrc = true;
                    const int left = static_cast<int>(std::lround(x0 * sx));
                    // The recorded part counts y from the bottom, the raster from the top. With th
                    // 100, y1 25 and sy 2 the cut starts at row 150.
                    const int top = static_cast<int>(std::lround((th - y1) * sy));
                    // The start and the raster's size are rounded separately, so the cut is held
                    // within the raster.
                    op.src = {left, top, std::min(dst.w, op.raster->width - left), std::min(dst.h, op.raster->height - top)};
                } else {
                    if (source.isText) {
                        // Texts land at their own size, give or take the rounding of their edges.
                        const bool ownSize = std::abs(dst.w - call.textureWidth) <= 1 && std::abs(dst.h - call.textureHeight) <= 1;
                        op.raster = ownSize ? TextRaster(source, 0, 0) : TextRaster(source, dst.w, dst.h);
                        if (op.raster) {
                            // The destination takes the raster's size and keeps its corner, so a
                            // text one pixel off from rounding is still copied unscaled.
                            op.dst.w = op.raster->width;
                            op.dst.h = op.raster->height;
                        }
                    } else {
                        op.raster = SpriteRaster(source.sprite, dst.w, dst.h);
                    }
                    if (!op.raster) return;
                }
                if (op.raster->width != (op.hasSrc ? op.src.w : op.dst.w) || op.raster->height != (op.hasSrc ? op.src.h : op.dst.h))
                    ++stats_.scaled;
                // Combines the draw's alpha with the text style's: 0.5 of 0.5 gives 64. Sprites
                // have a baseAlpha of 1.
                const uint8_t alpha = To8(call.color.a * op.raster->baseAlpha);
                op.mods = Pack(call.color.R8(), call.color.G8(), call.color.B8(), alpha);
                // A turned raster leaves corners outside its rectangle, which only blending keeps clear.
                op.blend = op.raster->opaque && alpha == 0xFF && call.rotation == 0.f ? SDL_BLENDMODE_NONE
                                                                                         : SDL_BLENDMODE_BLEND;
                if (op.blend == SDL_BLENDMODE_NONE) ++stats_.unblended;
                if (turned) {
                    // Our angles turn counter-clockwise with y up; SDL's clockwise with y down.
                    op.kind = Op::Kind::CopyEx;
                    op.angle = -call.rotation;
                    // The pivot is a fraction of the size with y up, SDL's centre is in pixels
                    // from the top-left corner: (0.5, 0) on a 100 x 40 rectangle becomes (50, 40).
                    op.centre = {static_cast<int>(std::lround(call.pivot.x * dst.w)),
                                 static_cast<int>(std::lround((1.f - call.pivot.y) * dst.h))};
                    op.flip = static_cast<SDL_RendererFlip>((call.flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                                            (call.flipY ? SDL_FLIP_VERTICAL : 0));
                    ++stats_.rotated;
                } else {
                    op.kind = Op::Kind::Copy;
                }
                ops_.push_back(op);
                ++stats_.copies;
                break;
            }
        }
    }
    // The renderer keeps its clip between frames, so a recording that ends with one still pushed
    // must not leave it for the next frame.
    if (!clips.empty()) {
        Op op;
        op.kind = Op::Kind::NoClip;
        ops_.push_back(op);
    }
}

// Replays ops_ in order with no lookups or allocation of its own, so its time is close to that of
// the SDL calls alone.
void CheapestFrame::Draw() {
    for (Op& op : ops_) {
        switch (op.kind) {
            case Op::Kind::Clear:
                SDL_SetRenderDrawColor(renderer_, uint8_t(op.mods >> 24), uint8_t(op.mods >> 16), uint8_t(op.mods >> 8), 0xFF);
                SDL_RenderClear(renderer_);
                break;
            case Op::Kind::Clip:
                SDL_RenderSetClipRect(renderer_, &op.dst);
                break;
            case Op::Kind::NoClip:
                SDL_RenderSetClipRect(renderer_, nullptr);
                break;
            case Op::Kind::Fill:
                SDL_SetRenderDrawBlendMode(renderer_, op.blend);
                SDL_SetRenderDrawColor(renderer_, uint8_t(op.mods >> 24), uint8_t(op.mods >> 16), uint8_t(op.mods >> 8),
                                       uint8_t(op.mods));
                SDL_RenderFillRect(renderer_, &op.dst);
                break;
            case Op::Kind::Copy:
            case Op::Kind::CopyEx: {
                Raster& r = *op.raster;
                // Several ops may share one raster with different tints, so the last values set
                // are kept with the raster, not the op. The starting value, all ones, is SDL's
                // default for a new texture, so an untinted sprite needs no call.
                if (r.mods != op.mods) {
                    SDL_SetTextureColorMod(r.texture, uint8_t(op.mods >> 24), uint8_t(op.mods >> 16), uint8_t(op.mods >> 8));
                    SDL_SetTextureAlphaMod(r.texture, uint8_t(op.mods));
                    r.mods = op.mods;
                }
                if (r.blend != op.blend) {
                    SDL_SetTextureBlendMode(r.texture, op.blend);
                    r.blend = op.blend;
                }
                // Null makes SDL take the whole texture.
                const SDL_Rect* src = op.hasSrc ? &op.src : nullptr;
                if (op.kind == Op::Kind::Copy) SDL_RenderCopy(renderer_, r.texture, src, &op.dst);
                else SDL_RenderCopyEx(renderer_, r.texture, src, &op.dst, op.angle, &op.centre, op.flip);
                break;
            }
        }
    }
    // The game's backend leaves shapes blended between frames; so does the floor.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

}  // namespace zorvalebench
