// Reads the SVG's bytes once: they name the cache entry and, on a miss, are what SDL_image rasterises.
#include "engine/platform/sdl/SdlSvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

#include "engine/platform/sdl/SdlRasterEntry.h"
#include "engine/render/RasterCache.h"

namespace engine {

namespace {
// Entries hold ARGB8888, the layout the backend's textures take, so a read needs no conversion; a fresh
// raster (SDL_image gives RGBA32) is converted once, before it is stored and made a texture.
constexpr uint32_t kEntryFormat = SDL_PIXELFORMAT_ARGB8888;
}  // namespace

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
        SdlRasterEntry::Stored stored = SdlRasterEntry::Read(*cache, key, kEntryFormat);
        if (stored.surface) {
            r.surface = std::move(stored.surface);
            r.pixels = std::move(stored.pixels);
            r.fromCache = true;
            return r;
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return r;
    r.rasterised = true;
    r.surface.reset(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    if (!r.surface) return r;
    if (r.surface->format->format != kEntryFormat) {
        SdlRasterEntry::SurfacePtr converted(SDL_ConvertSurfaceFormat(r.surface.get(), kEntryFormat, 0));
        if (converted) r.surface = std::move(converted);
    }
    if (cache && cache->IsEnabled()) SdlRasterEntry::Write(*cache, key, r.surface.get(), kEntryFormat);
    return r;
}

}  // namespace engine
