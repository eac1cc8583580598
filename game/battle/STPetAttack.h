// The pet's strike: the shape's attack animation, then back to idle, with the pet's attack voice.
#pragma once

#include "engine/core/Routine.h"
#include "framework/state_machine/State.h"

namespace Zorvale {

class Pet;

class STPetAttack : public KLOFramework::StateMachine::State<Pet> {
public:
    using State::State;
    void Enter() override;
    // Stops the change routine, so an attack cut short by a re-spawn cannot end a later state early.
    void Exit() override;

    bool IsChangeRunning() const { return _attackCo.IsRunning(); }

private:
    engine::Routine RunChange();
    engine::Routine RunSound();

    engine::RoutineHandle _attackCo;
};

}  // namespace Zorvale
