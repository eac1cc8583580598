// A food item's four state objects, for the code that drives or inspects its state machine.
#pragma once

#include "framework/state_machine/StateMachine.h"
#include "game/training/Food.h"
#include "game/training/STFoodEat.h"
#include "game/training/STFoodIdle.h"
#include "game/training/STFoodPickup.h"
#include "game/training/STFoodSpawn.h"

namespace Zorvale {

struct Food::States {
    States(Food& food, KLOFramework::StateMachine::StateMachine& stateMachine)
        : spawn(food, stateMachine), idle(food, stateMachine), pickup(food, stateMachine), eat(food, stateMachine) {}
    STFoodSpawn spawn;
    STFoodIdle idle;
    STFoodPickup pickup;
    STFoodEat eat;
};

}  // namespace Zorvale
