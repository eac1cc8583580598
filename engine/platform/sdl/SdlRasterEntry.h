// Raster cache entries as SDL surfaces and back: the one place that knows an entry holds tightly packed
// 32-bit rows in the SDL pixel format its writer chose (sprites and labels each keep their own).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RasterCache.h"

struct SDL_Surface;

namespace engine {

class SdlRasterEntry {
public:
    struct SurfaceDeleter {
        void operator()(SDL_Surface* s) const;
    };
    using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

    // A stored raster. The surface points into pixels, so the whole result must outlive any use of it.
    struct Stored {
        SurfacePtr surface;
        std::vector<uint32_t> pixels;
    };

    // The entry of key as a surface of that SDL pixel format; surface is null when there is none (or it
    // cannot be trusted: the cache has said why).
    static Stored Read(RasterCache& cache, const RasterCache::Key& key, uint32_t format);
    // Stores the surface's pixels under key, converted to that format first when it has another; false
    // when nothing was stored.
    static bool Write(RasterCache& cache, const RasterCache::Key& key, SDL_Surface* surface, uint32_t format);
};

}  // namespace engine
