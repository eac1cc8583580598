// One phase of an agent's behaviour; knows its machine so it can switch the agent to another phase.
#pragma once

namespace KLOFramework::StateMachine {

class StateMachine;

class StateBase {
public:
    explicit StateBase(StateMachine& stateMachine) : stateMachine(stateMachine) {}
    virtual ~StateBase() = default;
    StateBase(const StateBase&) = delete;
    StateBase& operator=(const StateBase&) = delete;

    virtual void Enter() {}
    // Per-frame and fixed-step work; the agents in this game do theirs themselves, so nothing calls these.
    virtual void LogicUpdate() {}
    virtual void PhysicUpdate() {}
    virtual void Exit() {}

    StateMachine& GetStateMachine() const { return stateMachine; }

protected:
    StateMachine& stateMachine;
};

}  // namespace KLOFramework::StateMachine
