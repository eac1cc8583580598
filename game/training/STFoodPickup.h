// A food item lifted off the board (dragged, or taken by a swap or the automatic merge): it draws above
// its neighbours until it is put down.
#pragma once

#include "framework/state_machine/State.h"

namespace Zorvale {

class Food;

class STFoodPickup : public KLOFramework::StateMachine::State<Food> {
public:
    using State::State;
    void Enter() override;
    void Exit() override;
};

}  // namespace Zorvale
