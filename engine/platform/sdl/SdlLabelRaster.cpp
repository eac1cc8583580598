// A label's key: its look, its text and the renderer, hashed as one byte string.
#include "engine/platform/sdl/SdlLabelRaster.h"

#include <SDL_ttf.h>

#include <string>

namespace engine {

namespace {
// Bumped when the way a label's pixels are made changes (how the outline is laid under the fill).
constexpr const char* kLabelFormat = "label 1";
}  // namespace

RasterCache::Key SdlLabelRaster::MakeKey(uint64_t fontHash, uint64_t fontLength, std::string_view utf8,
                                         const Look& look) {
    int ftMajor = 0, ftMinor = 0, ftPatch = 0, hbMajor = 0, hbMinor = 0, hbPatch = 0;
    TTF_GetFreeTypeVersion(&ftMajor, &ftMinor, &ftPatch);
    TTF_GetHarfBuzzVersion(&hbMajor, &hbMinor, &hbPatch);
    const SDL_version* ttf = TTF_Linked_Version();
    std::string bytes = kLabelFormat;
    for (uint64_t n : {fontHash, fontLength, uint64_t(look.pixelSize), uint64_t(look.fillRgb), uint64_t(look.outline),
                       uint64_t(look.outlineWidth), uint64_t(look.outlineRgba), uint64_t(ftMajor), uint64_t(ftMinor),
                       uint64_t(ftPatch), uint64_t(hbMajor), uint64_t(hbMinor), uint64_t(hbPatch)}) {
        bytes += ' ';
        bytes += std::to_string(n);
    }
    bytes += '\n';
    bytes += utf8;
    const uint32_t renderer = (uint32_t(ttf->major) << 16) | (uint32_t(ttf->minor) << 8) | uint32_t(ttf->patch);
    return RasterCache::MakeKey(bytes, 0, 0, renderer);
}

}  // namespace engine
