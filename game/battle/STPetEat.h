// The pet's eating reaction in training: a chomp (the attack animation), a crunch and the pet's voice.
#pragma once

#include "engine/core/Routine.h"
#include "framework/state_machine/State.h"

namespace Zorvale {

class Pet;

class STPetEat : public KLOFramework::StateMachine::State<Pet> {
public:
    using State::State;
    void Enter() override;
    // Stops the change routine if it still runs.
    void Exit() override;

    bool IsEating() const { return _eatCo.IsRunning(); }

private:
    engine::Routine RunChange();
    engine::Routine RunSound();

    engine::RoutineHandle _eatCo;
};

}  // namespace Zorvale
