// The pet at rest: the shape's breathing loop.
#pragma once

#include "framework/state_machine/State.h"

namespace Zorvale {

class Pet;

class STPetIlde : public KLOFramework::StateMachine::State<Pet> {
public:
    using State::State;
    void Enter() override;
};

}  // namespace Zorvale
