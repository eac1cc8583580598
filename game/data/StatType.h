// The three trainable stats of a pet; also the key of the stat tables and of the eating spots.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "framework/EnumNames.h"

namespace Zorvale {

enum class StatType : int { Undefined = -1, HP = 0, Attack = 1, Armor = 2, COUNT = 3 };

}  // namespace Zorvale

template <>
struct KLOFramework::EnumNames<Zorvale::StatType> {
    using E = Zorvale::StatType;
    static constexpr std::array<std::pair<E, std::string_view>, 5> entries{{
        {E::Undefined, "Undefined"},
        {E::HP, "HP"},
        {E::Attack, "Attack"},
        {E::Armor, "Armor"},
        {E::COUNT, "COUNT"},
    }};
};
