// Runs a program as a child process and measures it from outside: wall time from spawn to exit and its
// peak resident memory from the kernel's rusage. Output is discarded unless captured.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zorvalebench {

struct ChildResult {
    bool started = false;
    int exitCode = -1;     // -1 when it did not exit normally
    double seconds = 0.;   // spawn to exit
    double peakMB = 0.;    // ru_maxrss
    std::string output;    // standard output, when asked for
    std::string error;     // why it could not be started or waited for
    bool Ok() const { return started && exitCode == 0; }
};

class ChildRun {
public:
    // argv[0] is the program's path; it is run as given, with no shell. env adds to (or replaces in) this
    // process's environment.
    static ChildResult Run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
                           bool captureOutput = false);
};

// The game binary benches start: ZORVALE_BENCH_GAME when set (an older build for a "before" figure),
// else this build's own.
std::string GameBinary();
// The floor programs built with the bench: the empty offscreen window, the dummy-driver start.
std::string FloorWindowBinary();
std::string FloorHeadlessBinary();

}  // namespace zorvalebench
