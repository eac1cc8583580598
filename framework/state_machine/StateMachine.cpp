// State switching: the current state names the old state during Exit and the new one during Enter.
#include "framework/state_machine/StateMachine.h"

#include "framework/state_machine/StateBase.h"

namespace KLOFramework::StateMachine {

void StateMachine::Init(StateBase* stateDefault) {
    currentState_ = stateDefault;
    if (stateDefault != nullptr) stateDefault->Enter();
}

void StateMachine::ChangeState(StateBase* newState) {
    if (currentState_ != nullptr) currentState_->Exit();
    currentState_ = newState;
    if (newState != nullptr) newState->Enter();
}

}  // namespace KLOFramework::StateMachine
