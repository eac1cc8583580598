// The phase of a touch on the training board's input surface.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "framework/EnumNames.h"

namespace Zorvale {

enum class TouchEventType {
    Begin = 0,    // the pointer went down on the surface
    Drag = 1,     // the held pointer moved after going down on the surface
    End = 2,      // the pointer was released
    Unknown = 3,  // never sent
};

}  // namespace Zorvale

template <>
struct KLOFramework::EnumNames<Zorvale::TouchEventType> {
    using TouchEventType = Zorvale::TouchEventType;
    static constexpr std::array<std::pair<TouchEventType, std::string_view>, 4> entries{{
        {TouchEventType::Begin, "Begin"},
        {TouchEventType::Drag, "Drag"},
        {TouchEventType::End, "End"},
        {TouchEventType::Unknown, "Unknown"},
    }};
};
