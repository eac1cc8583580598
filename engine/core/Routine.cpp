// Routine waits and the scheduler that resumes them.
#include "engine/core/Routine.h"

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
    threw = true;
    if (state) state->stopped = true;
}

namespace detail {

void BeginWait(RoutineState* state, std::coroutine_handle<> frame, WaitKind kind, double seconds) {
    if (!state) {
        Log::Error("A routine waited without being started by a component; it will never resume");
        return;
    }
    Engine* engine = Engine::CurrentOrNull();
    const Time* t = engine ? &engine->time() : nullptr;
    state->current = frame;
    state->wait = kind;
    state->condition = nullptr;
    state->operation.reset();
    state->frame = t ? t->frameCount : 0;
    if (kind == WaitKind::Seconds) state->until = (t ? t->time : 0.0) + seconds;
    if (kind == WaitKind::RealSeconds) state->until = (t ? t->unscaledTime : 0.0) + seconds;
}

}  // namespace detail

void RoutineHandle::Stop() {
    if (auto s = state_.lock()) s->stopped = true;
    // The scheduler drops the frames at its next walk; a stopped routine is never resumed.
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid() || routine.Done()) return {};
    auto state = std::make_shared<RoutineState>();
    state->owner = owner;
    routine.GetHandle().promise().state = state.get();
    state->current = routine.GetHandle();
    entries_.push_back(Entry{state, std::move(routine)});
    RoutineHandle handle{state};
    // Synchronously up to the first wait. The entry may move while it runs (nested starts), so resume by
    // state, not by reference.
    ++depth_;
    state->running = true;
    state->current.resume();
    state->running = false;
    --depth_;
    Prune();
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle& handle) {
    handle.Stop();
    Prune();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& e : entries_)
        if (e.state->owner.Get() == owner || e.state->owner.IsNone()) e.state->stopped = true;
    Prune();
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_) e.state->stopped = true;
    Prune();
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e.state->stopped && !e.state->finished) ++n;
    return n;
}

bool RoutineScheduler::Ready(const RoutineState& s, bool endOfFrame) const {
    constexpr double kEpsilon = 1e-6;  // float frame steps must not cost a whole frame
    if (endOfFrame) return s.wait == WaitKind::EndOfFrame;
    switch (s.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame: return time_.frameCount > s.frame;
        case WaitKind::Seconds: return time_.frameCount > s.frame && time_.time + kEpsilon >= s.until;
        case WaitKind::RealSeconds:
            return time_.frameCount > s.frame && time_.unscaledTime + kEpsilon >= s.until;
        case WaitKind::EndOfFrame: return false;
        case WaitKind::Condition: return !s.condition || s.condition();
        case WaitKind::Operation: return !s.operation || s.operation->IsDone();
    }
    return false;
}

void RoutineScheduler::Resume(Entry& entry) {
    auto state = entry.state;  // keeps the state alive if the entry list changes while it runs
    state->running = true;
    state->wait = WaitKind::None;
    state->current.resume();
    state->running = false;
}

void RoutineScheduler::Tick() {
    ++depth_;
    // Routines started during the walk are appended and already ran their first step; their waits begin
    // in this frame, so Ready() keeps them for the next one.
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto state = entries_[i].state;
        if (state->stopped || state->finished) continue;
        Component* owner = state->owner.Get();
        // A disabled component keeps its routines; a destroyed or deactivated owner ends them.
        if (!owner || !owner->gameObject().ActiveInHierarchy()) {
            state->stopped = true;
            continue;
        }
        if (!Ready(*state, false)) continue;
        Resume(entries_[i]);
    }
    --depth_;
    Prune();
}

void RoutineScheduler::TickEndOfFrame() {
    ++depth_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto state = entries_[i].state;
        if (state->stopped || state->finished || state->owner.IsNone()) continue;
        if (!Ready(*state, true)) continue;
        Resume(entries_[i]);
    }
    --depth_;
    Prune();
}

void RoutineScheduler::Prune() {
    if (depth_ > 0) return;
    // Destroying frames runs destructors that may start or stop routines; take the dead ones out first.
    std::vector<Entry> dead;
    auto it = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) {
        return !(e.state->stopped || e.state->finished) || e.state->running;
    });
    for (auto d = it; d != entries_.end(); ++d) dead.push_back(std::move(*d));
    entries_.erase(it, entries_.end());
    for (auto& d : dead) d.state->stopped = true;
    dead.clear();
}

}  // namespace engine
