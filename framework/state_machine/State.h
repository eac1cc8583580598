// A state bound to the agent whose behaviour it drives.
#pragma once

#include "framework/state_machine/StateBase.h"

namespace KLOFramework::StateMachine {

template <class Agent>
class State : public StateBase {
public:
    State(Agent& agent, StateMachine& stateMachine) : StateBase(stateMachine), agent(agent) {}

    Agent& GetAgent() const { return agent; }

protected:
    Agent& agent;
};

}  // namespace KLOFramework::StateMachine
