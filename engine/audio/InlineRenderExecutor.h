// Runs each render at once on the calling thread: for builds without threads (the browser build), where
// a long track costs one slow frame instead of a background render.
#pragma once

#include "engine/audio/RenderExecutor.h"

namespace engine {

class InlineRenderExecutor final : public RenderExecutor {
public:
    void Post(Job job) override {
        if (job) job(RenderStopToken());
    }
};

}  // namespace engine
