// The training scene's one registration at start-up: the food item, the merge and evolution effects.
#pragma once

namespace Zorvale {

class GameRegistry;

class TrainingFeature {
public:
    static void Register(GameRegistry& registry);
};

}  // namespace Zorvale
