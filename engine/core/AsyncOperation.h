// The progress of work that finishes on a later frame (scene loads, service start-up).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    float Progress() const { return done_ ? 1.f : progress_; }
    void SetProgress(float p) { progress_ = p; }

    // Called once when the operation completes; at once if it already has.
    void OnCompleted(std::function<void(AsyncOperation&)> callback) {
        if (done_) {
            callback(*this);
            return;
        }
        callbacks_.push_back(std::move(callback));
    }

    void Complete() {
        if (done_) return;
        done_ = true;
        auto callbacks = std::move(callbacks_);
        callbacks_.clear();
        for (auto& cb : callbacks) cb(*this);
    }

private:
    bool done_ = false;
    float progress_ = 0.f;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

}  // namespace engine
