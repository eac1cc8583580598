// The training scene: camera and meadow, the board's layout, the scene's controllers, the touch surface,
// and the HUD canvas with the stat panels.
#pragma once

namespace engine {
class Engine;
}

namespace Zorvale {

class TrainingScene {
public:
    // The evolution effect's template, registered by Build when no one registered it before.
    static constexpr const char* kEvolutionEffectPath = "Prefabs/EvolutionEffect";
    static constexpr float kEvolutionEffectSize = 5.f;
    static constexpr float kEvolutionEffectTurnSeconds = 3.f;
    static constexpr int kEvolutionEffectOrder = 7;

    // The scene builder of "scn_Game".
    static void Build(engine::Engine& e);
};

}  // namespace Zorvale
