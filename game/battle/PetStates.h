// The pet's four state objects, for the code that drives or inspects its state machine.
#pragma once

#include "framework/state_machine/StateMachine.h"
#include "game/battle/Pet.h"
#include "game/battle/STPetAttack.h"
#include "game/battle/STPetEat.h"
#include "game/battle/STPetIlde.h"
#include "game/battle/STPetSpawn.h"

namespace Zorvale {

class Pet::States {
public:
    States(Pet& pet, KLOFramework::StateMachine::StateMachine& machine)
        : spawn(pet, machine), ilde(pet, machine), eat(pet, machine), attack(pet, machine) {}
    STPetSpawn spawn;
    STPetIlde ilde;
    STPetEat eat;
    STPetAttack attack;
};

}  // namespace Zorvale
