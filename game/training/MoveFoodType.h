// What a drop on a board slot does with the dragged item: move there, swap, merge (or eat, which a board
// slot never asks for; eating spots take their own path).
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "framework/EnumNames.h"

namespace Zorvale {

enum class MoveFoodType : int { Nothing = 0, Swap = 1, Merge = 2, Eat = 3 };

}  // namespace Zorvale

template <>
struct KLOFramework::EnumNames<Zorvale::MoveFoodType> {
    using E = Zorvale::MoveFoodType;
    static constexpr std::array<std::pair<E, std::string_view>, 4> entries{{
        {E::Nothing, "Nothing"},
        {E::Swap, "Swap"},
        {E::Merge, "Merge"},
        {E::Eat, "Eat"},
    }};
};
