// One recorded picture drawn the cheapest way SDL allows: one clear in the background colour, every sprite
// rasterised beforehand at exactly the whole-pixel size it lands at, opaque rasters copied unblended, texts
// made as the game makes them, whole-pixel destinations so the software renderer copies 1 : 1. This is the
// floor a frame of the game is measured against.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>

#include "bench/support/RecordingGraphics.h"
#include "engine/render/Rect.h"
#include "engine/render/Screen.h"

typedef struct _TTF_Font TTF_Font;

namespace zorvalebench {

class CheapestFrame {
public:
    struct Stats {
        int copies = 0;         // texture copies drawn each frame
        int unblended = 0;      // of those, opaque rasters copied with SDL_BLENDMODE_NONE
        int rotated = 0;        // of those, through SDL_RenderCopyEx
        int scaled = 0;         // of those, not copied 1 : 1 (stays 0 unless a raster could not be made to size)
        int fills = 0;
        int skipped = 0;        // recorded draws that leave no pixel (transparent, clipped away, off screen)
        int rasters = 0;        // sprite rasters made beforehand
        int texts = 0;          // text textures made beforehand
    };

    // Makes every texture the picture needs on this renderer, whose output must be a screen's own size
    // (the safe area's, or a taller or wider screen's: ZORVALE_BENCH_SIZE).
    // On failure Error() says why and Draw() draws nothing.
    CheapestFrame(SDL_Renderer* renderer, const RecordedFrame& frame);
    ~CheapestFrame();
    CheapestFrame(const CheapestFrame&) = delete;
    CheapestFrame& operator=(const CheapestFrame&) = delete;

    bool IsReady() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    const Stats& GetStats() const { return stats_; }

    // The whole picture into the renderer's target; the caller presents it.
    void Draw();

private:
    struct Raster {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool opaque = false;
        float baseAlpha = 1.f;  // texts carry their style's alpha, applied when drawn
        // The mods last set, so a texture drawn the same way each time is set once.
        uint32_t mods = 0xFFFFFFFFu;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    };
    struct Op {
        enum class Kind { Clear, Copy, CopyEx, Fill, Clip, NoClip };
        Kind kind = Kind::Clear;
        Raster* raster = nullptr;
        bool hasSrc = false;
        SDL_Rect src{};
        SDL_Rect dst{};
        double angle = 0.;
        SDL_Point centre{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        uint32_t mods = 0xFFFFFFFFu;  // RGBA colour and alpha mod, or the fill / clear colour
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    };
    using SpriteKey = std::tuple<std::string, int, int>;
    using TextKey = std::tuple<std::string, int, uint32_t, bool, int, int>;

    void Prepare(const RecordedFrame& frame);
    Raster* SpriteRaster(const std::string& path, int width, int height);
    // At its own size with 0 x 0, else stretched to exactly width x height.
    Raster* TextRaster(const TextureSource& source, int width, int height);
    TTF_Font* Font(int pixelSize, bool outline);
    bool Fail(const std::string& why);
    // A texture of the surface, its size and blend mode set; nullopt (and Fail) when SDL cannot make it.
    std::optional<Raster> MakeRaster(SDL_Surface* surface);

    SDL_Renderer* renderer_;
    engine::Rect screen_;  // the screen the target shows, in the game's logical coordinates
    std::vector<Op> ops_;
    std::map<SpriteKey, Raster> sprites_;
    std::map<TextKey, Raster> texts_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    bool ttf_ = false;
    Stats stats_;
    std::string error_;
};

}  // namespace zorvalebench
