// A stat modifier over a 32-bit integer.
#pragma once

#include <cstdint>

#include "framework/StatModifier.h"

namespace KLOFramework {

class StatModifierInt final : public StatModifier<int32_t> {
public:
    StatModifierInt(int32_t value, StatModifierType type, const void* source = nullptr)
        : StatModifier<int32_t>(value, type, source) {}
};

}  // namespace KLOFramework
