// A food item's first phase: it is placed on its slot (or eating spot) and pops in; then it is idle.
#pragma once

#include "engine/tween/TweenHandle.h"
#include "framework/state_machine/State.h"

namespace Zorvale {

class Food;

class STFoodSpawn : public KLOFramework::StateMachine::State<Food> {
public:
    static constexpr float kPopSeconds = 0.2f;

    using State::State;
    void Enter() override;

private:
    engine::TweenHandle pop_;
};

}  // namespace Zorvale
