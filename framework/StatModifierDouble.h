// A stat modifier over a 64-bit real.
#pragma once

#include <cstdint>

#include "framework/StatModifier.h"

namespace KLOFramework {

class StatModifierDouble final : public StatModifier<double> {
public:
    StatModifierDouble(double value, StatModifierType type, const void* source = nullptr)
        : StatModifier<double>(value, type, source) {}
};

}  // namespace KLOFramework
