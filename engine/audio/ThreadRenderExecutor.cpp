// A single worker thread with a queue; a stop request ends the current job early and the rest unrun.
#include "engine/audio/ThreadRenderExecutor.h"

namespace engine {

ThreadRenderExecutor::~ThreadRenderExecutor() {
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

void ThreadRenderExecutor::Post(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
    }
    if (!worker_.joinable()) {
        worker_ = std::jthread([this](std::stop_token stop) { Run(stop); });
    } else {
        wake_.notify_one();
    }
}

void ThreadRenderExecutor::Run(std::stop_token stop) {
    while (true) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job(stop);
    }
}

}  // namespace engine
