// A food item on an eating spot: it flies into the pet's mouth, grows and shrinks away, then feeds the
// pet the spot's stat and leaves the board.
#pragma once

#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "framework/state_machine/State.h"

namespace Zorvale {

class Food;

class STFoodEat : public KLOFramework::StateMachine::State<Food> {
public:
    static constexpr float kFlySeconds = 1.5f;
    static constexpr float kGrowSeconds = 0.9f;
    static constexpr float kShrinkSeconds = 0.6f;

    using State::State;
    void Enter() override;
    void Exit() override;

private:
    // Runs once the item has shrunk away.
    void Feed();

    engine::TweenHandle fly_;
    engine::SequenceHandle grow_;
};

}  // namespace Zorvale
