// Sorting group settings; the render system applies them while it walks the hierarchy.
#include "engine/render/SortingGroup.h"

#include "engine/core/Log.h"
#include "engine/render/SortingLayers.h"

namespace engine {

void SortingGroup::SetSortingLayer(std::string_view name) {
    int index = SortingLayers::IndexOf(name);
    if (index < 0) {
        Log::Error("Unknown sorting layer \"" + std::string(name) + "\"");
        return;
    }
    layerName_ = std::string(name);
    layerIndex_ = index;
}

}  // namespace engine
