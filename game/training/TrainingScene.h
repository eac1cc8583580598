// The training scene: camera and meadow, the board's layout, the scene's controllers, the touch surface,
// and the HUD canvas with the stat panels.
#pragma once

#include "engine/core/Template.h"

namespace engine {
class Engine;
}

namespace Zorvale {

class TrainingScene {
public:
    // The evolution effect's template and its path (the popup manager's evolution effect slot).
    static engine::Template EvolutionEffectTemplate();
    static constexpr const char* kEvolutionEffectPath = "Prefabs/EvolutionEffect";
    static constexpr float kEvolutionEffectSize = 5.f;
    static constexpr float kEvolutionEffectTurnSeconds = 3.f;
    static constexpr int kEvolutionEffectOrder = 7;

    // The scene builder of "scn_Game".
    static void Build(engine::Engine& e);
};

}  // namespace Zorvale
