// The engine log: every message goes to each registered sink; tests attach a capture.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// A sink receives every record; it must not log from inside Write (that record would be dropped).
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogRecord& record) = 0;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Sinks are shared so a sink can be removed while others keep it alive.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Warnings and errors also go to stderr, so the terminal stays quiet unless something is wrong; info
    // reaches the sinks only (the program's log file). Stderr is on by default; headless tests turn it
    // off to keep their output readable.
    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();
};

// Writes records to standard error (the log writes warnings and errors through it).
class StderrSink final : public LogSink {
public:
    void Write(const LogRecord& record) override;
};

// Appends records to a file, one line each.
class FileSink final : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    bool IsOpen() const { return file_ != nullptr; }
    void Write(const LogRecord& record) override;

private:
    std::FILE* file_ = nullptr;
};

// Keeps records in memory; registered for its lifetime (RAII), so a test cannot forget to detach it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& Records() const;
    std::vector<std::string> Errors() const;
    bool Contains(std::string_view text) const;        // any record containing text
    bool ContainsError(std::string_view text) const;   // an error record containing text
    int CountContaining(std::string_view text) const;
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace engine
