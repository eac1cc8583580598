// Random picks from lists, drawn from the engine's one random source.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"

namespace KLOFramework {

class CollectionsExtention {
public:
    // A uniformly chosen element; the type's default for an empty list.
    template <class T>
    static T RandomElement(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(list.size())))];
    }

    // An element chosen with probability weight / total. Weight-0 items are never chosen; when nothing
    // can be chosen (an empty list, all weights 0) the type's default is returned.
    template <class Items, class WeightFn>
    static auto RandomElementByWeight(const Items& items, WeightFn weights) -> typename Items::value_type {
        int64_t total = 0;
        for (const auto& item : items) total += static_cast<int64_t>(weights(item));
        // Range takes ints; a larger total is drawn over the int range instead of overflowing.
        const int bound = total > INT_MAX ? INT_MAX : static_cast<int>(total);
        const int64_t r = bound > 0 ? engine::Random::Global().Range(0, bound) : 0;
        int64_t running = 0;
        for (const auto& item : items) {
            running += static_cast<int64_t>(weights(item));
            if (running > r) return item;
        }
        return typename Items::value_type{};
    }
};

}  // namespace KLOFramework
