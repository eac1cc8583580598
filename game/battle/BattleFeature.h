// The battle's one registration at start-up: the pet shapes, the strike effects and the battle views.
#pragma once

namespace Zorvale {

class GameRegistry;

class BattleFeature {
public:
    static void Register(GameRegistry& registry);
};

}  // namespace Zorvale
