// The engine showcase: a small scene that exercises sprites in sorting layers, an animator, a tween, a
// canvas with a rich-text label, a button and a slider. The window and scripts show it until the game
// takes over the start scene.
#pragma once

namespace engine {
class AudioSystem;
class Engine;
}  // namespace engine

namespace zorvaleapp {

inline constexpr const char* kShowcaseScene = "showcase";

// Registers the showcase scene; the button plays its click through audio.
void RegisterShowcase(engine::Engine& engine, engine::AudioSystem& audio);

}  // namespace zorvaleapp
