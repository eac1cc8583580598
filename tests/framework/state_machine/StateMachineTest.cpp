// Enter/Exit order, what the current state reads during each hook, and changes made inside a change.
#include "framework/state_machine/StateMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/state_machine/State.h"

namespace KLOFramework::StateMachine {
namespace {

// Three states share one agent and one machine, and their hooks write lines into the agent's log.
// A line holds the hook, the state's name and the state the machine reports at that moment, so
// comparing the log checks both the order of calls and when the current state switches.
struct Agent {
    std::vector<std::string> log;
};

class RecordingState : public State<Agent> {
public:
    RecordingState(std::string name, Agent& agent, StateMachine& machine)
        : State<Agent>(agent, machine), name_(std::move(name)) {}

    void Enter() override {
        agent.log.push_back("enter " + name_ + CurrentTag());
        // Runs after the log line, so whatever a nested change writes comes after this state's own
        // "enter".
        if (onEnter) onEnter();
    }
    void Exit() override { agent.log.push_back("exit " + name_ + CurrentTag()); }

    std::function<void()> onEnter;

private:
    std::string CurrentTag() const {
        // The cast of a null state gives null, so an empty machine is logged as "current none".
        auto* current = dynamic_cast<RecordingState*>(stateMachine.CurrentState());
        return current ? " (current " + current->name_ + ")" : " (current none)";
    }
    std::string name_;
};

class StateMachineTest : public ::testing::Test {
protected:
    // Agent and machine must stay declared above the states, which take references to them when
    // they are built.
    Agent agent;
    StateMachine machine;
    RecordingState a{"A", agent, machine};
    RecordingState b{"B", agent, machine};
    RecordingState c{"C", agent, machine};
};

TEST_F(StateMachineTest, ExitSeesTheOldStateAndEnterTheNewOne) {
    machine.Init(&a);
    machine.ChangeState(&b);
    EXPECT_EQ(machine.CurrentState(), &b);
    EXPECT_EQ(agent.log, (std::vector<std::string>{"enter A (current A)", "exit A (current A)", "enter B (current B)"}));
}

TEST_F(StateMachineTest, ChangingToTheCurrentStateExitsAndEntersItAgain) {
    machine.Init(&a);
    // There is no shortcut for the same state: both hooks run.
    machine.ChangeState(&a);
    EXPECT_EQ(agent.log, (std::vector<std::string>{"enter A (current A)", "exit A (current A)", "enter A (current A)"}));
}

TEST_F(StateMachineTest, ChangeMadeInsideEnterCompletesBeforeTheOuterChangeReturns) {
    machine.Init(&a);
    // B is left from within its own Enter. The outer change must not put B back when that returns,
    // so C stays current.
    b.onEnter = [&] { machine.ChangeState(&c); };
    machine.ChangeState(&b);
    EXPECT_EQ(machine.CurrentState(), &c);
    EXPECT_EQ(agent.log, (std::vector<std::string>{"enter A (current A)", "exit A (current A)", "enter B (current B)",
                                                   "exit B (current B)", "enter C (current C)"}));
}

TEST_F(StateMachineTest, InitReplacesWithoutExitingTheEarlierState) {
    machine.Init(&a);
    // Init swaps the state directly, so A gets no "exit" line.
    machine.Init(&b);
    EXPECT_EQ(machine.CurrentState(), &b);
    EXPECT_EQ(agent.log, (std::vector<std::string>{"enter A (current A)", "enter B (current B)"}));
}

TEST_F(StateMachineTest, NothingAsAStateLeavesTheMachineEmpty) {
    machine.Init(nullptr);
    EXPECT_EQ(machine.CurrentState(), nullptr);
    machine.ChangeState(&a);  // no Exit on an empty machine
    machine.ChangeState(nullptr);
    EXPECT_EQ(machine.CurrentState(), nullptr);
    // Going from nothing to nothing calls no hook, so the log keeps its two lines.
    machine.ChangeState(nullptr);
    EXPECT_EQ(agent.log, (std::vector<std::string>{"enter A (current A)", "exit A (current A)"}));
    EXPECT_EQ(&a.GetStateMachine(), &machine);
    EXPECT_EQ(&a.GetAgent(), &agent);
}

}  // namespace
}  // namespace KLOFramework::StateMachine
