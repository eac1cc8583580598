// The audio system's worker: one thread that runs the posted renders in order, started with the first.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/audio/RenderExecutor.h"

namespace engine {

class ThreadRenderExecutor final : public RenderExecutor {
public:
    ThreadRenderExecutor() = default;
    // Asks the running job to stop, drops those still queued and joins the thread.
    ~ThreadRenderExecutor() override;
    ThreadRenderExecutor(const ThreadRenderExecutor&) = delete;
    ThreadRenderExecutor& operator=(const ThreadRenderExecutor&) = delete;

    void Post(Job job) override;

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    std::thread worker_;  // joined in the destructor, before the queue it reads goes
};

}  // namespace engine
