// Test aid for the kill probe (tools/kill-test): with ZORVALE_TEST_KILL_AT_COMMIT=N in the environment the
// process kills itself with SIGKILL right after the store's N-th commit, so every gap between two commits
// can be reached on purpose. Without the variable nothing changes; players never set it.
#pragma once

#include <optional>
#include <string>

namespace engine {
class PreferenceStore;
}

namespace zorvaleapp {

class KillAtCommit {
public:
    static constexpr const char* kVariable = "ZORVALE_TEST_KILL_AT_COMMIT";

    // The commit to die after, from the variable's text: a whole number of at least 1. Empty for no text;
    // a text that is not such a number is logged and ignored (a probe typo must not kill at random).
    static std::optional<int> Parse(const char* text);

    // Reads the variable and, when it names a commit, arms the store. Returns the commit it armed for.
    static std::optional<int> InstallFromEnvironment(engine::PreferenceStore& store);

    // Arms the store to die after its commit number `commit`, counted as the store counts them. The host
    // arms it as soon as the store is open, so the aid keeps any listener set before it and a listener
    // assigned later would replace it (none is: the game only reads CommitCount()).
    static void Install(engine::PreferenceStore& store, int commit);
};

}  // namespace zorvaleapp
