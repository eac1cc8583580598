// A stat computed in 32-bit real arithmetic.
#pragma once

#include <cstdint>

#include "framework/Stat.h"

namespace KLOFramework {

class StatFloat final : public Stat<float> {
public:
    StatFloat() = default;
    explicit StatFloat(float baseValue) : Stat<float>(baseValue) {}

protected:
    float CaculatorValue() override { return ApplyModifiers(); }
};

}  // namespace KLOFramework
