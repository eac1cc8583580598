// How a rotation tween turns from its start angle to its end angle.
#pragma once

namespace engine {

// Shortest: the change is wrapped to at most 180 degrees either way. FullTurns: the change is end - start
// as given, so 0 -> 360 turns once.
enum class RotateMode { Shortest, FullTurns };

}  // namespace engine
