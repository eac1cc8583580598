// The desktop analytics service: each custom event is one JSON line appended to analytics.jsonl in the
// save folder, {"event":"win","parameters":{"level":7}}. The consent check answers with a setting; once
// it has answered "refused" no further event is written.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/IAnalyticsService.h"

namespace Zorvale {

class FileAnalyticsService : public IAnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr size_t kMaxPending = 100;

    enum class Consent { Granted, Refused };

    // An empty folder (a store kept in memory) records nothing, and says so at start-up.
    explicit FileAnalyticsService(std::string saveFolder, Consent consent = Consent::Granted);

    // The events file, or empty without a folder.
    std::string FilePath() const;
    bool IsInitialized() const { return state_ == State::Ready; }
    // False once the consent check has answered "refused", or without a folder.
    bool IsCollecting() const { return collecting_ && !folder_.empty(); }

    // Makes the folder when missing and checks that the file can be appended to, then writes the events
    // that came before it. Both operations finish at once (a local file); callers still wait for them as
    // for any service.
    std::shared_ptr<AnalyticsOperation> InitializeAsync() override;
    std::shared_ptr<AnalyticsOperation> CheckForRequiredConsentsAsync() override;
    // The game sends events without checking whether start-up has finished: until it has, up to
    // kMaxPending are kept and written once it succeeds. After a failed start-up, or a failed write, the
    // event is logged as lost and the game goes on.
    void CustomData(const std::string& eventName, const nlohmann::ordered_json& parameters) override;

    // The line an event is written as.
    static std::string EventLine(const std::string& eventName, const nlohmann::ordered_json& parameters);

private:
    void Write(const std::string& eventName, const std::string& line);

    enum class State { Starting, Ready, Failed };

    std::string folder_;
    Consent consent_;
    State state_ = State::Starting;
    bool collecting_ = true;
    std::vector<std::pair<std::string, std::string>> pending_;  // event name, line
};

}  // namespace Zorvale
