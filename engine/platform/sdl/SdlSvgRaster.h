// SVG sprites rasterised by SDL_image, through the disk raster cache when there is one (its entries as
// surfaces: SdlRasterEntry).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlRasterEntry.h"

namespace engine {

class RasterCache;

class SdlSvgRaster {
public:
    // The raster of an SVG file at (at most) w x h. surface is null when the file cannot be read or
    // rasterised (the reason is in IMG_GetError). A surface read from the cache points into pixels,
    // so the whole result must outlive any use of the surface.
    struct Result {
        SdlRasterEntry::SurfacePtr surface;
        std::vector<uint32_t> pixels;
        bool rasterised = false;  // the rasteriser ran (a miss, or no cache)
        bool fromCache = false;
    };

    // SDL_image's version: part of every cache key, so a new rasteriser never reads an old raster.
    static uint32_t RasteriserId();
    // cache may be null: then the file is only rasterised.
    static Result Load(RasterCache* cache, const std::string& file, int w, int h);
};

}  // namespace engine
