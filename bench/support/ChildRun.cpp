// posix_spawn, wait4 and a pipe for the output.
#include "bench/support/ChildRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

// Starts a program with posix_spawn, gives it an environment merged from this process and the
// caller, and collects its output, exit code, time and peak memory. The steps depend on their
// order: the parent closes its write end before reading, reads to end of file before waiting, and
// reaps with wait4 so status and memory use arrive together. Failures up to the spawn return with
// started false, while a failed wait returns with started true and error set.
extern char** environ;

namespace zorvalebench {

ChildResult ChildRun::Run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                          bool captureOutput) {
    ChildResult result;
    if (argv.empty()) {
        result.error = "nothing to run";
        return result;
    }
    std::vector<std::string> envStrings;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        // An inherited variable that env also names is dropped, so no name appears twice: with A=1
        // inherited and A set to 2 in env, the child gets only A=2.
        if (!env.count(name)) envStrings.push_back(entry);
    }
    for (const auto& [name, value] : env) {
        std::string entry = name;
        entry += '=';
        entry += value;
        envStrings.push_back(std::move(entry));
    }
    std::vector<char*> args, envp;
    // The pointers borrow the strings' buffers, so argv and envStrings must stay unchanged until
    // the spawn returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    // O_CLOEXEC closes both original descriptors in the child at exec; the copy dup2 puts on
    // descriptor 1 does not inherit the flag and stays open.
    if (captureOutput && pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (captureOutput) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, the read loop below would never see end of file.
    if (captureOutput) close(pipeFds[1]);
    if (rc != 0) {
        if (captureOutput) close(pipeFds[0]);
        result.error = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return result;
    }
    result.started = true;
    if (captureOutput) {
        char buf[4096];
        ssize_t n;
        // Draining comes before waiting because a child that fills the pipe blocks until someone
        // reads. An interrupted read leaves n at -1, so it is retried with nothing appended.
        while ((n = read(pipeFds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0) result.output.append(buf, static_cast<size_t>(n));
        close(pipeFds[0]);
    }
    int status = 0;
    struct rusage usage {};
    pid_t waited;
    while ((waited = wait4(pid, &status, 0, &usage)) < 0 && errno == EINTR) {
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (waited != pid) {
        result.error = std::string("cannot wait for the child: ") + std::strerror(errno);
        return result;
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    else result.error = argv[0] + " ended by signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    result.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.;  // kilobytes on Linux
    return result;
}

std::string GameBinary() {
    // A variable that is set but empty counts as unset.
    if (const char* game = std::getenv("ZORVALE_BENCH_GAME"); game && *game) return game;
    return ZORVALE_BENCH_GAME_BINARY;
}

std::string FloorWindowBinary() { return ZORVALE_BENCH_FLOOR_WINDOW; }
std::string FloorHeadlessBinary() { return ZORVALE_BENCH_FLOOR_HEADLESS; }

}  // namespace zorvalebench
