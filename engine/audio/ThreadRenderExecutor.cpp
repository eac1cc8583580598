// A single worker thread with a queue; a stop request ends the current job early and the rest unrun.
#include "engine/audio/ThreadRenderExecutor.h"

namespace engine {

ThreadRenderExecutor::~ThreadRenderExecutor() {
    if (!worker_.joinable()) return;
    {
        // Under the lock, so the worker cannot miss the wake between its check and its wait.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_->store(true, std::memory_order_relaxed);
    }
    wake_.notify_one();
    worker_.join();
}

void ThreadRenderExecutor::Post(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
    }
    if (!worker_.joinable()) {
        worker_ = std::thread([this] { Run(); });
    } else {
        wake_.notify_one();
    }
}

void ThreadRenderExecutor::Run() {
    const RenderStopToken stop(stop_);
    while (true) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_->load(std::memory_order_relaxed) || !queue_.empty(); });
            if (stop_->load(std::memory_order_relaxed)) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job(stop);
    }
}

}  // namespace engine
