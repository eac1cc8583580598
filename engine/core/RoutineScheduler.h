// Runs the engine's routines: resumes each whose wait is over, once per frame, and ends them safely.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle& handle);
    void StopAllOf(const Component* owner);
    void StopAll();

    // The routine step of the frame: every wait except end-of-frame.
    void Tick();
    // After rendering: the end-of-frame waits.
    void TickEndOfFrame();

    size_t RunningCount() const;
    const Time& time() const { return time_; }

private:
    struct Entry {
        std::shared_ptr<RoutineState> state;
        Routine root;
    };
    bool Ready(const RoutineState& s, bool endOfFrame) const;
    void Resume(Entry& entry);
    void Prune();

    const Time& time_;
    std::vector<Entry> entries_;
    int depth_ = 0;  // > 0 while a tick walks the list; pruning waits for the walk to end
};

}  // namespace engine
