// A stat computed in 32-bit integer arithmetic, wrapping around.
#pragma once

#include <cstdint>

#include "framework/Stat.h"

namespace KLOFramework {

class StatInt final : public Stat<int32_t> {
public:
    StatInt() = default;
    explicit StatInt(int32_t baseValue) : Stat<int32_t>(baseValue) {}

protected:
    int32_t CaculatorValue() override { return ApplyModifiers(); }
};

}  // namespace KLOFramework
