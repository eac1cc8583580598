// Where the audio system sends the renders it does not want on the main thread. The job gets a stop
// token that is set when nobody will wait for its result (shutdown).
#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace engine {

// A stop request a job polls. Our own rather than std::stop_token, which the web build's standard
// library lacks; a default-made token is never set.
class RenderStopToken {
public:
    RenderStopToken() = default;
    explicit RenderStopToken(std::shared_ptr<const std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    bool stop_requested() const { return flag_ && flag_->load(std::memory_order_relaxed); }

private:
    std::shared_ptr<const std::atomic<bool>> flag_;
};

class RenderExecutor {
public:
    using Job = std::function<void(RenderStopToken)>;

    virtual ~RenderExecutor() = default;
    // Runs the job some time later, on any thread. Destroying the executor stops and finishes every job
    // it was given (run or dropped) before it returns.
    virtual void Post(Job job) = 0;
};

}  // namespace engine
