// Every popup of the game; each opens from the template the popup manager registered for it.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "framework/EnumNames.h"

namespace Zorvale {

// Gives each popup a fixed integer value and pairs that value with a text name, so code can pass a
// popup around as a type and still print or look it up by name. The enum and the EnumNames table
// below it list the same thirteen popups and have to change together.
enum class PopupType {
    Map = 0,
    Win = 1,
    Lose = 2,
    Ads = 3,
    Setting = 4,
    ChoosePet = 5,
    Factory = 6,
    Chest = 7,
    BuyFood = 8,
    AutoMerge = 9,
    Loading = 10,
    Quest = 11,
    Pause = 12,
};

}  // namespace Zorvale

template <>
struct KLOFramework::EnumNames<Zorvale::PopupType> {
    using PopupType = Zorvale::PopupType;
    // The length is written out, so a new popup needs both a larger count and its own entry. A
    // count raised without an entry still compiles and leaves a pair of Map and an empty name.
    static constexpr std::array<std::pair<PopupType, std::string_view>, 13> entries{{
        {PopupType::Map, "Map"},
        {PopupType::Win, "Win"},
        {PopupType::Lose, "Lose"},
        {PopupType::Ads, "Ads"},
        {PopupType::Setting, "Setting"},
        {PopupType::ChoosePet, "ChoosePet"},
        {PopupType::Factory, "Factory"},
        {PopupType::Chest, "Chest"},
        {PopupType::BuyFood, "BuyFood"},
        {PopupType::AutoMerge, "AutoMerge"},
        {PopupType::Loading, "Loading"},
        {PopupType::Quest, "Quest"},
        {PopupType::Pause, "Pause"},
    }};
};
