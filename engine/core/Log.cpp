// Log fan-out to sinks; the sink list is copied per message so a sink may be removed mid-write.
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// Turns each message into one record and passes it first to stderr, if enabled and above info,
// then to the registered sinks in the order they were added. The sink list, the stderr switch and
// the re-entry flag form one state shared by the whole process. A capture is an ordinary sink that
// stores records, and its queries scan that store.
struct LogState {
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool stderrEnabled = true;
    bool writing = false;
};

// Built on first use, so logging from another file's static initialiser already finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enumerators.
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (state.writing) return;  // a sink that logs would recurse forever
    state.writing = true;
    LogRecord record{level, std::string(text)};
    if (state.stderrEnabled && level != LogLevel::Info) {
        StderrSink err;
        err.Write(record);
    }
    // The copied pointers keep a sink removed mid-write alive, and it still gets this record; one
    // added mid-write starts with the next.
    auto sinks = state.sinks;
    for (auto& sink : sinks) sink->Write(record);
    state.writing = false;
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    // Null is dropped here because Write calls sinks unchecked. A sink added twice gets each
    // record twice.
    if (sink) State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& sinks = State().sinks;
    // Erases every entry for this sink, duplicates included.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }
bool Log::StderrEnabled() { return State().stderrEnabled; }

void StderrSink::Write(const LogRecord& record) {
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(record.level), record.text.c_str());
}

// If opening fails, file_ stays null and Write discards its records.
FileSink::FileSink(const std::string& path) { file_ = std::fopen(path.c_str(), "a"); }

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::Write(const LogRecord& record) {
    if (!file_) return;
    std::fprintf(file_, "[%s] %s\n", LogLevelName(record.level), record.text.c_str());
    // Flushing per record keeps written lines if the process then crashes.
    std::fflush(file_);
}

class LogCapture::Sink final : public LogSink {
public:
    void Write(const LogRecord& record) override { records.push_back(record); }
    std::vector<LogRecord> records;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) { Log::AddSink(sink_); }
LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

const std::vector<LogRecord>& LogCapture::Records() const { return sink_->records; }

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (auto& r : sink_->records)
        if (r.level == LogLevel::Error) out.push_back(r.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const { return CountContaining(text) > 0; }

bool LogCapture::ContainsError(std::string_view text) const {
    for (auto& r : sink_->records)
        if (r.level == LogLevel::Error && r.text.find(text) != std::string::npos) return true;
    return false;
}

// Counts records, not occurrences: "a a" adds one for "a". Empty text matches every record.
int LogCapture::CountContaining(std::string_view text) const {
    int n = 0;
    for (auto& r : sink_->records)
        if (r.text.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() { sink_->records.clear(); }

}  // namespace engine
