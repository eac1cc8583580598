// The pet's grow-in: from nothing to full size with an overshoot, handing over to idle at once.
#pragma once

#include "framework/state_machine/State.h"

namespace Zorvale {

class Pet;

class STPetSpawn : public KLOFramework::StateMachine::State<Pet> {
public:
    using State::State;
    // The scale tween keeps running after the machine has moved on to idle.
    void Enter() override;
};

}  // namespace Zorvale
