// Surfaces from entries without a copy (the surface borrows the read pixels); entries from surfaces with
// one only when the surface's rows are padded.
#include "engine/platform/sdl/SdlRasterEntry.h"

#include <SDL.h>

#include <cstring>

namespace engine {

// Moves 32-bit pixels between the raster cache and SDL surfaces. Read lays a surface over the
// pixels it took from the cache, and Write hands the cache tightly packed rows in the requested
// format. Freeing a surface made by Read leaves its pixels alone, since SDL does not own memory
// passed in by the caller.
void SdlRasterEntry::SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

SdlRasterEntry::Stored SdlRasterEntry::Read(RasterCache& cache, const RasterCache::Key& key, uint32_t format) {
    Stored out;
    auto stored = cache.Read(key);
    if (!stored) return out;
    // Take the pixels before data() is read: the surface keeps that address, and moving the vector
    // later does not change it.
    out.pixels = std::move(stored->pixels);
    out.surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(out.pixels.data(), stored->width, stored->height, 32,
                                                         stored->width * 4, format));
    if (!out.surface) out.pixels.clear();
    return out;
}

bool SdlRasterEntry::Write(RasterCache& cache, const RasterCache::Key& key, SDL_Surface* surface, uint32_t format) {
    if (!surface || !cache.IsEnabled()) return false;
    SDL_Surface* s = surface;
    SurfacePtr converted;
    if (s->format->format != format) {
        converted.reset(SDL_ConvertSurfaceFormat(s, format, 0));
        if (!converted) return false;
        s = converted.get();
    }
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    const size_t rowBytes = size_t(s->w) * 4;
    bool stored = false;
    // Padded rows are repacked: 3 pixels in a 16-byte pitch means copying 12 bytes and skipping 4.
    if (size_t(s->pitch) == rowBytes) {
        stored = cache.Write(key, static_cast<const uint32_t*>(s->pixels), s->w, s->h);
    } else {
        std::vector<uint32_t> tight(size_t(s->w) * size_t(s->h));
        for (int y = 0; y < s->h; ++y)
            std::memcpy(tight.data() + size_t(y) * size_t(s->w),
                        static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), rowBytes);
        stored = cache.Write(key, tight.data(), s->w, s->h);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return stored;
}

}  // namespace engine
