// The sorting layers sprites draw in, back to front; a layer's index is its place in this list.
#pragma once

#include <array>
#include <string_view>

namespace engine {

class SortingLayers {
public:
    static constexpr std::array<std::string_view, 5> kNames{"Default", "Board", "Pet", "Effects", "HUD"};

    // -1 for a name that is not a layer.
    static constexpr int IndexOf(std::string_view name) {
        for (size_t i = 0; i < kNames.size(); ++i)
            if (kNames[i] == name) return static_cast<int>(i);
        return -1;
    }
    static constexpr int Count() { return static_cast<int>(kNames.size()); }
};

}  // namespace engine
