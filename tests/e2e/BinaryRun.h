// Test helper: a temporary folder and a run of the zorvale binary with its exit code and output.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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
    std::string output;  // standard output and error together
};

// Runs the binary with these arguments (already quoted where needed).
inline RunResult RunBinary(const std::string& args) {
    std::string cmd = std::string(ZORVALE_BINARY) + " " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    while (fgets(buf, sizeof buf, pipe)) r.output += buf;
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

}  // namespace e2e
