// The member names of an enumeration, declared once per enum and used for parsing and for messages.
#pragma once

#include <concepts>
#include <string_view>
#include <type_traits>
#include <utility>

namespace KLOFramework {

// Specialise for each enum that is parsed from text or named in messages:
//   template <> struct EnumNames<Zorvale::QuestType> {
//       static constexpr std::array<std::pair<Zorvale::QuestType, std::string_view>, 7> entries{{...}};
//   };
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::entries.size() } -> std::convertible_to<std::size_t>;
    { EnumNames<E>::entries[0].first } -> std::convertible_to<E>;
    { EnumNames<E>::entries[0].second } -> std::convertible_to<std::string_view>;
};

}  // namespace KLOFramework
