// Sprite renderer settings; the render system reads them each frame.
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/SortingLayers.h"

namespace engine {

void SpriteRenderer::SetSprite(std::string path) {
    // Setting the same path again keeps the measured size and the raster, so repeated calls cost
    // no new work.
    if (path == sprite_) return;
    sprite_ = std::move(path);
    natural_.reset();
    naturalKnown_ = false;
    raster_.Reset();
}

void SpriteRenderer::SetSortingLayer(std::string_view name) {
    int index = SortingLayers::IndexOf(name);
    // Returning before either assignment keeps layerName_ and layerIndex_ describing the same
    // layer.
    if (index < 0) {
        Log::Error("Unknown sorting layer \"" + std::string(name) + "\"");
        return;
    }
    layerName_ = std::string(name);
    layerIndex_ = index;
}

}  // namespace engine
