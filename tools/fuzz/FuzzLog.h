// The fuzzers' log: the engine log is kept off the terminal (libFuzzer's own lines stay readable) and the
// current input's lines are held, so a finding prints what the game said about that input before it stops.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace Zorvale::fuzz {

class FuzzLog final : public engine::LogSink {
public:
    // Installs the one capture of the process (later calls give the same one).
    static FuzzLog& Install() {
        static std::shared_ptr<FuzzLog> sink = [] {
            auto made = std::make_shared<FuzzLog>();
            engine::Log::SetStderrEnabled(false);
            engine::Log::AddSink(made);
            return made;
        }();
        return *sink;
    }

    // Forgets the lines of the previous input.
    void Clear() { lines_.clear(); }

    void Write(const engine::LogRecord& record) override {
        // An input that makes the game log without end must not exhaust memory; the first lines tell.
        if (lines_.size() < kKeep) lines_.push_back(std::string(engine::LogLevelName(record.level)) + ": " + record.text);
    }

    // Prints what went wrong and the input's log, then stops so that libFuzzer keeps the input.
    [[noreturn]] void Fail(std::string_view what) const {
        std::fprintf(stderr, "\n==== finding: %.*s\n", static_cast<int>(what.size()), what.data());
        std::fprintf(stderr, "==== log of this input (%zu lines kept):\n", lines_.size());
        for (const std::string& line : lines_) std::fprintf(stderr, "  %s\n", line.c_str());
        std::fflush(stderr);
        __builtin_trap();
    }

private:
    static constexpr size_t kKeep = 200;
    std::vector<std::string> lines_;
};

}  // namespace Zorvale::fuzz
