// A log sink that counts the error lines of a bot session: any error means the session failed.
#pragma once

#include <string>

#include "engine/core/Log.h"

namespace zorvaleapp {

class BotErrorCount final : public engine::LogSink {
public:
    void Write(const engine::LogRecord& record) override {
        if (record.level != engine::LogLevel::Error) return;
        if (count_++ == 0) first_ = record.text;
    }
    int Count() const { return count_; }
    // The first error's text, for the session's summary.
    const std::string& First() const { return first_; }

private:
    int count_ = 0;
    std::string first_;
};

}  // namespace zorvaleapp
