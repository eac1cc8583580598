// An analytics start-up step that finishes later: done, and on failure the reason.
#pragma once

#include <string>
#include <utility>

#include "engine/core/AsyncOperation.h"

namespace Zorvale {

class AnalyticsOperation : public engine::AsyncOperation {
public:
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    void Succeed() { Complete(); }
    void Fail(std::string why) {
        error_ = std::move(why);
        if (error_.empty()) error_ = "unknown failure";
        Complete();
    }

private:
    std::string error_;
};

}  // namespace Zorvale
