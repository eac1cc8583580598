// A food item waiting on the board. Becoming idle on a board slot is the moment the board may merge by
// itself; becoming idle on an eating spot (an interrupted feeding restored from the store) means it is eaten.
#pragma once

#include "framework/state_machine/State.h"

namespace Zorvale {

class Food;

class STFoodIdle : public KLOFramework::StateMachine::State<Food> {
public:
    using State::State;
    void Enter() override;
};

}  // namespace Zorvale
