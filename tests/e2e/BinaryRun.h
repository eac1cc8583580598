// Test helper: a temporary folder and a run of the zorvale binary with its exit code and output.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace e2e {

struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& tag = "zorvale-e2e") {
        std::string tmpl = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output, and standard error too unless errorsTo was given
    std::string errors;  // standard error alone, when errorsTo was given
};

// The raster cache folder of this test process: runs of one test share it as starts on one machine
// share the user's, and the suite never writes into the user's cache.
inline const std::filesystem::path& TestCacheDir() {
    static const TempDir dir("zorvale-e2e-cache");
    return dir.path;
}

// Runs the binary with these arguments (already quoted where needed), with TestCacheDir() as its cache
// folder unless the arguments name one. With errorsTo, standard error is written to that file and read
// back into `errors` instead of joining the output.
inline RunResult RunBinary(const std::string& args, const std::filesystem::path& errorsTo = {}) {
    // The cache folder goes first, so a test of a trailing option without its value still sees that.
    std::string cmd = ZORVALE_BINARY;
    if (args.find("--cache-dir") == std::string::npos) {
        cmd += " --cache-dir '";
        cmd += TestCacheDir().string();
        cmd += "'";
    }
    cmd += " ";
    cmd += args;
    cmd += errorsTo.empty() ? std::string(" 2>&1") : " 2>" + errorsTo.string();
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    while (fgets(buf, sizeof buf, pipe)) r.output += buf;
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!errorsTo.empty()) {
        std::ifstream in(errorsTo, std::ios::binary);
        r.errors.assign(std::istreambuf_iterator<char>(in), {});
    }
    return r;
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

// A `shot` line for NAME.png in ZORVALE_SHOT_DIR, or nothing when it is not set: the team takes the docs/
// pictures by setting it; a plain test run renders nothing.
inline bool ShotsWanted() {
    const char* dir = std::getenv("ZORVALE_SHOT_DIR");
    return dir && *dir;
}
inline std::string ShotLine(const char* name) {
    if (!ShotsWanted()) return "";
    return std::string("shot ") + std::getenv("ZORVALE_SHOT_DIR") + "/" + name + ".png\n";
}

}  // namespace e2e
