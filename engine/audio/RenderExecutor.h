// Where the audio system sends the renders it does not want on the main thread. The job gets a stop
// token that is set when nobody will wait for its result (shutdown).
#pragma once

#include <functional>
#include <stop_token>

namespace engine {

class RenderExecutor {
public:
    using Job = std::function<void(std::stop_token)>;

    virtual ~RenderExecutor() = default;
    // Runs the job some time later, on any thread. Destroying the executor stops and finishes every job
    // it was given (run or dropped) before it returns.
    virtual void Post(Job job) = 0;
};

}  // namespace engine
