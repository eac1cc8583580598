// Makes an object's whole subtree sort as one unit at the group's layer and order; inside the group
// its renderers sort by their own layer and order.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class SortingGroup : public Component {
public:
    const std::string& SortingLayerName() const { return layerName_; }
    // An unknown layer name is logged and the group stays in its previous layer.
    void SetSortingLayer(std::string_view name);
    int SortingLayerIndex() const { return layerIndex_; }
    int SortingOrder() const { return order_; }
    void SetSortingOrder(int order) { order_ = order; }

private:
    std::string layerName_ = "Default";
    int layerIndex_ = 0;
    int order_ = 0;
};

}  // namespace engine
