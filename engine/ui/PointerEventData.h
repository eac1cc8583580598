// What a pointer handler is told about the one pointer: where it is, how it moved and what it pressed.
// The object pointers are valid only while the event is being delivered.
#pragma once

#include "engine/core/Vec2.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vec2 position{};       // logical screen pixels, origin bottom-left
    Vec2 delta{};          // movement since the previous frame
    Vec2 pressPosition{};  // where the press began
    GameObject* pointerPress = nullptr;  // the object that took the press (down handler, else click handler)
    GameObject* pointerDrag = nullptr;   // the object receiving drag events, if any
    GameObject* pointerCurrentRaycast = nullptr;  // topmost receiver under the pointer now
    bool dragging = false;
};

}  // namespace engine
