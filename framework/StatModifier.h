// One applied change to a stat, tagged with whoever applied it so a source can take all of its own back.
#pragma once

#include "framework/StatModifierType.h"

namespace KLOFramework {

template <class T>
class StatModifier {
public:
    virtual ~StatModifier() = default;

    T value;
    StatModifierType type;
    // Compared by identity only; nullptr means no source.
    const void* source;

protected:
    StatModifier(T value, StatModifierType type, const void* source) : value(value), type(type), source(source) {}
};

}  // namespace KLOFramework
