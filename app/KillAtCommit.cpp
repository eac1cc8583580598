// The kill-after-commit test aid: a store listener that raises SIGKILL, so the process dies with exactly
// the committed state on disk, as a power cut or an out-of-memory kill would leave it.
#include "app/KillAtCommit.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

namespace zorvaleapp {

std::optional<int> KillAtCommit::Parse(const char* text) {
    if (!text || !*text) return std::nullopt;
    int value = 0;
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || value < 1) {
        engine::Log::Error(std::string(kVariable) + " must be a whole number of at least 1, not '" + text +
                           "'; the process is not armed");
        return std::nullopt;
    }
    return value;
}

std::optional<int> KillAtCommit::InstallFromEnvironment(engine::PreferenceStore& store) {
    std::optional<int> commit = Parse(std::getenv(kVariable));
    if (commit) Install(store, *commit);
    return commit;
}

void KillAtCommit::Install(engine::PreferenceStore& store, int commit) {
    // Chained, so a listener set before (a web build's flush) still runs before the kill.
    auto previous = store.onCommitted;
    store.onCommitted = [previous, commit](const engine::PreferenceStore& committed) {
        if (previous) previous(committed);
        if (committed.CommitCount() != commit) return;
        // The probe reads this line to tell a planned death from a crash.
        std::fprintf(stderr, "test aid: killed after commit %d\n", commit);
        std::fflush(stderr);
        std::raise(SIGKILL);
    };
}

}  // namespace zorvaleapp
