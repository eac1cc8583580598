// How a stat modifier applies: added to the base, or multiplying the sum.
#pragma once

namespace KLOFramework {

enum class StatModifierType { Add = 0, Mul = 1 };

}  // namespace KLOFramework
