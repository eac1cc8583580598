// What one line of a stage reward gives.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "framework/EnumNames.h"

namespace Zorvale {

// Lists the kinds of reward and pairs each with its name for EnumNames.
enum class RewardType : int { ExpAttack = 0, ExpArmor = 1, FoodCreate = 2, Pieces = 3 };

}  // namespace Zorvale

template <>
struct KLOFramework::EnumNames<Zorvale::RewardType> {
    using E = Zorvale::RewardType;
    // Raising the size without adding an entry would leave a pair of ExpAttack and an empty name.
    static constexpr std::array<std::pair<E, std::string_view>, 4> entries{{
        {E::ExpAttack, "ExpAttack"},
        {E::ExpArmor, "ExpArmor"},
        {E::FoodCreate, "FoodCreate"},
        {E::Pieces, "Pieces"},
    }};
};
