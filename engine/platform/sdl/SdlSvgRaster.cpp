// Reads the SVG's bytes once: they name the cache entry and, on a miss, are what SDL_image rasterises.
#include "engine/platform/sdl/SdlSvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>

#include "engine/render/RasterCache.h"

namespace engine {

void SdlSvgRaster::SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

uint32_t SdlSvgRaster::RasteriserId() {
    const SDL_version* v = IMG_Linked_Version();
    return (uint32_t(v->major) << 16) | (uint32_t(v->minor) << 8) | uint32_t(v->patch);
}

SdlSvgRaster::Result SdlSvgRaster::Load(RasterCache* cache, const std::string& file, int w, int h) {
    Result r;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) {
        SDL_SetError("cannot open the file");
        return r;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) {
        SDL_SetError("cannot read the file");
        return r;
    }
    RasterCache::Key key;
    if (cache && cache->IsEnabled()) {
        key = RasterCache::MakeKey(bytes, w, h, RasteriserId());
        if (auto stored = cache->Read(key)) {
            r.pixels = std::move(stored->pixels);
            r.surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(r.pixels.data(), stored->width, stored->height, 32,
                                                               stored->width * 4, SDL_PIXELFORMAT_RGBA32));
            if (r.surface) {
                r.fromCache = true;
                return r;
            }
            r.pixels.clear();
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return r;
    r.rasterised = true;
    r.surface.reset(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    if (!r.surface || !cache || !cache->IsEnabled()) return r;

    // Entries hold RGBA32, the layout SDL_image rasterises to, so a read needs no conversion.
    SDL_Surface* s = r.surface.get();
    std::unique_ptr<SDL_Surface, SurfaceDeleter> converted;
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) return r;
        s = converted.get();
    }
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return r;
    const size_t rowBytes = size_t(s->w) * 4;
    if (size_t(s->pitch) == rowBytes) {
        cache->Write(key, static_cast<const uint32_t*>(s->pixels), s->w, s->h);
    } else {
        std::vector<uint32_t> tight(size_t(s->w) * size_t(s->h));
        for (int y = 0; y < s->h; ++y)
            std::memcpy(tight.data() + size_t(y) * size_t(s->w), static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                        rowBytes);
        cache->Write(key, tight.data(), s->w, s->h);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return r;
}

}  // namespace engine
