// Rendered labels in the disk raster cache: what names one. A warm start then reads its labels' pixels
// instead of opening a font face per size, shaping the text and rendering its glyphs.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/render/RasterCache.h"

namespace engine {

class SdlLabelRaster {
public:
    // Everything about a label's pixels besides its text and font. Colours are packed RGBA; the fill's
    // alpha is applied when the label is drawn, so it is not part of the pixels.
    struct Look {
        int pixelSize = 0;
        uint32_t fillRgb = 0;
        bool outline = false;
        int outlineWidth = 0;
        uint32_t outlineRgba = 0;
    };

    // The font file is named by its content; SDL_ttf's, FreeType's and HarfBuzz's versions are part of
    // the key, so another font or renderer never reads an old label.
    static RasterCache::Key MakeKey(uint64_t fontHash, uint64_t fontLength, std::string_view utf8, const Look& look);
};

}  // namespace engine
