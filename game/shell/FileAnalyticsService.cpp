// Analytics events as JSON lines in the save folder.
#include "game/shell/FileAnalyticsService.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace Zorvale {

namespace fs = std::filesystem;

// Appends events to a local file, with the start-up state deciding what becomes of each one.
// CustomData queues finished lines while Starting, writes them directly once Ready and only logs
// the loss when Failed. InitializeAsync ends the Starting state and empties the queue on every
// path. The consent check works apart from that state: it clears collecting_, which CustomData
// tests before anything else.
FileAnalyticsService::FileAnalyticsService(std::string saveFolder, Consent consent)
    : folder_(std::move(saveFolder)), consent_(consent) {}

std::string FileAnalyticsService::FilePath() const {
    // Joining an empty folder with the file name would give a bare relative path, and so a file in
    // the working directory.
    if (folder_.empty()) return {};
    return (fs::path(folder_) / kFileName).string();
}

std::shared_ptr<AnalyticsOperation> FileAnalyticsService::InitializeAsync() {
    auto op = std::make_shared<AnalyticsOperation>();
    // Having no folder counts as a successful start, so callers waiting on the operation carry on.
    // IsCollecting stays false without a folder, which keeps CustomData from ever reaching Write
    // with an empty path.
    if (folder_.empty()) {
        engine::Log::Info("Analytics has no save folder; events are not recorded");
        state_ = State::Ready;
        pending_.clear();
        op->Succeed();
        return op;
    }
    std::error_code ec;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is not an error.
    fs::create_directories(folder_, ec);
    if (ec) {
        state_ = State::Failed;
        pending_.clear();
        op->Fail("cannot create the folder '" + folder_ + "': " + ec.message());
        return op;
    }
    // Append mode creates a missing file and leaves earlier events intact. The temporary stream
    // closes again before any event is written.
    if (!std::ofstream(FilePath(), std::ios::app | std::ios::binary)) {
        state_ = State::Failed;
        pending_.clear();
        op->Fail("cannot open '" + FilePath() + "' for writing");
        return op;
    }
    state_ = State::Ready;
    // The queue is written in arrival order, so early events come before those sent after
    // start-up.
    auto pending = std::move(pending_);
    pending_.clear();
    for (const auto& [name, line] : pending) Write(name, line);
    op->Succeed();
    return op;
}

std::shared_ptr<AnalyticsOperation> FileAnalyticsService::CheckForRequiredConsentsAsync() {
    auto op = std::make_shared<AnalyticsOperation>();
    if (consent_ == Consent::Refused) {
        collecting_ = false;
        engine::Log::Info("Analytics consent refused; events are not recorded");
    }
    // Success means that the check has run, not that consent was given; a refusal shows only in
    // IsCollecting.
    op->Succeed();
    return op;
}

std::string FileAnalyticsService::EventLine(const std::string& eventName, const nlohmann::ordered_json& parameters) {
    // The ordered type keeps insertion order, so "event" comes before "parameters". An indent of
    // -1 puts everything on one line, and line breaks inside strings are escaped, so an event
    // never spans two lines.
    nlohmann::ordered_json line;
    line["event"] = eventName;
    line["parameters"] = parameters;
    // Replace, not throw, on invalid UTF-8: a bad name must not stop the game.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void FileAnalyticsService::CustomData(const std::string& eventName, const nlohmann::ordered_json& parameters) {
    if (!IsCollecting()) return;
    // Null, arrays and plain values are refused in every state; an empty object passes.
    if (!parameters.is_object()) {
        engine::Log::Error("Analytics event '" + eventName + "' needs named parameters; it is dropped");
        return;
    }
    switch (state_) {
        case State::Starting:
            // When the queue is full the newest event is lost and the oldest are kept: with 100
            // waiting, the 101st is dropped.
            if (pending_.size() >= kMaxPending) {
                engine::Log::Warning("Analytics has not started; event '" + eventName + "' is dropped");
                return;
            }
            pending_.emplace_back(eventName, EventLine(eventName, parameters));
            return;
        case State::Failed:
            engine::Log::Error("Analytics event '" + eventName + "' could not be written: the service did not start");
            return;
        case State::Ready:
            Write(eventName, EventLine(eventName, parameters));
            return;
    }
}

void FileAnalyticsService::Write(const std::string& eventName, const std::string& line) {
    std::ofstream out(FilePath(), std::ios::app | std::ios::binary);
    // A failed open also leaves the stream in a failed state, so the second test reports both that
    // and a failed insertion.
    if (out) out << line << '\n';
    if (!out) engine::Log::Error("Analytics event '" + eventName + "' could not be written to '" + FilePath() + "'");
}

}  // namespace Zorvale
