// Holds an agent's current state and switches states with Exit before Enter.
#pragma once

namespace KLOFramework::StateMachine {

class StateBase;

// The states belong to the agent (they live as long as it does); the machine only points at one.
class StateMachine {
public:
    // Sets the first state without calling Exit on any earlier one, then enters it. nullptr leaves it empty.
    void Init(StateBase* stateDefault);
    // Exit of the current state, switch, Enter of the new one. A change made inside Enter completes
    // before this returns, and its Exit runs on the state that was just entered.
    void ChangeState(StateBase* newState);

    StateBase* CurrentState() const { return currentState_; }

private:
    StateBase* currentState_ = nullptr;
};

}  // namespace KLOFramework::StateMachine
