// A numeric attribute: a base value plus stacked modifiers, all Adds before all Muls.
#pragma once

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/StatModifier.h"

namespace KLOFramework {

template <class T>
class Stat {
public:
    using Modifier = StatModifier<T>;
    using ModifierPtr = std::shared_ptr<const Modifier>;

    virtual ~Stat() = default;

    T BaseValue() const { return baseValue_; }
    void SetBaseValue(T value) { baseValue_ = value; }

    // Computed on every read (nothing is cached); reorders the modifier list as a side effect.
    T Value() { return CaculatorValue(); }

    // The same modifier may be added twice and then counts twice.
    void AddModifier(ModifierPtr modifier) { modifiers.push_back(std::move(modifier)); }
    // Removes the first occurrence of that very modifier object.
    void RemoveModifier(const ModifierPtr& modifier) {
        auto it = std::find(modifiers.begin(), modifiers.end(), modifier);
        if (it != modifiers.end()) modifiers.erase(it);
    }
    void RemoveAllModifier() { modifiers.clear(); }
    // Removes every modifier applied by that very object; nullptr removes those without a source.
    void RemoveAllModifierFromSource(const void* source) {
        std::erase_if(modifiers, [source](const ModifierPtr& m) { return m->source == source; });
    }

    const std::vector<ModifierPtr>& Modifiers() const { return modifiers; }

    // Orders by type only, so every Add comes before every Mul.
    static int CompareModifier(const Modifier& x, const Modifier& y) {
        if (x.type < y.type) return -1;
        if (x.type > y.type) return 1;
        return 0;
    }

protected:
    Stat() = default;
    explicit Stat(T baseValue) : baseValue_(baseValue) {}

    virtual T CaculatorValue() { return T{}; }

    // Sorts by CompareModifier (stable, so equal types keep the order they were added in) and applies
    // them to the base in that order.
    T ApplyModifiers() {
        std::stable_sort(modifiers.begin(), modifiers.end(), [](const ModifierPtr& x, const ModifierPtr& y) {
            return CompareModifier(*x, *y) < 0;
        });
        T v = baseValue_;
        for (const ModifierPtr& m : modifiers) {
            if (m->type == StatModifierType::Add) v = Plus(v, m->value);
            else if (m->type == StatModifierType::Mul) v = Times(v, m->value);
        }
        return v;
    }

    std::vector<ModifierPtr> modifiers;

private:
    // Integer stats wrap around at 32 bits like the arithmetic they stand for, without overflow UB.
    static T Plus(T a, T b) {
        if constexpr (std::is_integral_v<T>) {
            using U = std::make_unsigned_t<T>;
            return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
        } else {
            return a + b;
        }
    }
    static T Times(T a, T b) {
        if constexpr (std::is_integral_v<T>) {
            using U = std::make_unsigned_t<T>;
            return static_cast<T>(static_cast<U>(a) * static_cast<U>(b));
        } else {
            return a * b;
        }
    }

    T baseValue_{};
};

}  // namespace KLOFramework
