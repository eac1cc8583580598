// What a quest counts; the quest table names the type by these member names.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "framework/EnumNames.h"

namespace Zorvale {

enum class QuestType : int { Undefined = -1, PetLevel = 0, WatchAds = 1, PlayBattle = 2, WinBattle = 3, Roll12 = 4, Feed = 5 };

}  // namespace Zorvale

template <>
struct KLOFramework::EnumNames<Zorvale::QuestType> {
    using E = Zorvale::QuestType;
    static constexpr std::array<std::pair<E, std::string_view>, 7> entries{{
        {E::Undefined, "Undefined"},
        {E::PetLevel, "PetLevel"},
        {E::WatchAds, "WatchAds"},
        {E::PlayBattle, "PlayBattle"},
        {E::WinBattle, "WinBattle"},
        {E::Roll12, "Roll12"},
        {E::Feed, "Feed"},
    }};
};
