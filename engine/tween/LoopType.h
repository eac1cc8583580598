// How a looping tween plays its cycles after the first.
#pragma once

namespace engine {

// Restart: every cycle plays start -> end. Yoyo: every second cycle plays backwards in time.
enum class LoopType { Restart, Yoyo };

}  // namespace engine
