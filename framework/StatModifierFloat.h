// A stat modifier over a 32-bit real.
#pragma once

#include <cstdint>

#include "framework/StatModifier.h"

namespace KLOFramework {

class StatModifierFloat final : public StatModifier<float> {
public:
    StatModifierFloat(float value, StatModifierType type, const void* source = nullptr)
        : StatModifier<float>(value, type, source) {}
};

}  // namespace KLOFramework
