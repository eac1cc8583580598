// A stat computed in 64-bit real arithmetic.
#pragma once

#include <cstdint>

#include "framework/Stat.h"

namespace KLOFramework {

class StatDouble final : public Stat<double> {
public:
    StatDouble() = default;
    explicit StatDouble(double baseValue) : Stat<double>(baseValue) {}

protected:
    double CaculatorValue() override { return ApplyModifiers(); }
};

}  // namespace KLOFramework
