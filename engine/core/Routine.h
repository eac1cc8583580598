// Step routines: C++20 coroutines that wait for time, frames, conditions, operations or other routines.
// A routine is a move-only handle; a running one belongs to the component that started it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Condition, Operation };

// What the running chain of one routine waits for, and who owns it. Shared by every frame of the chain.
struct RoutineState {
    Ref<Component> owner;
    std::coroutine_handle<> current;   // the innermost frame, resumed when the wait is over
    WaitKind wait = WaitKind::None;
    double until = 0.0;                // Seconds / RealSeconds: the time to reach
    int64_t frame = 0;                 // the frame in which the wait began
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> operation;
    bool running = false;              // inside a resume right now
    bool stopped = false;
    bool finished = false;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;  // the awaiting parent routine, if nested
        bool threw = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                // A child that threw ended the whole chain: its caller must not go on as if it had finished.
                if (p.continuation && !p.threw) {
                    if (p.state) p.state->current = p.continuation;
                    return p.continuation;
                }
                if (p.state) p.state->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle GetHandle() const { return handle_; }

    // co_await another routine: it starts at once and the caller goes on when it has run to its end.
    struct Awaiter;
    Awaiter operator co_await() && noexcept;

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct Routine::Awaiter {
    explicit Awaiter(Routine r) : child(std::move(r)) {}
    Routine child;
    bool await_ready() const noexcept { return child.Done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        auto& cp = child.handle_.promise();
        cp.state = parent.promise().state;
        cp.continuation = parent;
        if (cp.state) cp.state->current = child.handle_;
        return child.handle_;
    }
    void await_resume() noexcept {}
};
inline Routine::Awaiter Routine::operator co_await() && noexcept { return Awaiter{std::move(*this)}; }

// Waits. Each records itself in the routine's state and suspends; the scheduler resumes the routine.
// Every awaitable has a user-written constructor: GCC 12 destroys an aggregate temporary in a co_await
// expression twice, which double-releases members such as shared pointers.
namespace detail {
template <class P>
RoutineState* StateOf(std::coroutine_handle<P> h) {
    return h.promise().state;
}
}  // namespace detail

// Resume on the next frame.
struct NextFrame {
    NextFrame() {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept;
    void await_resume() const noexcept {}
};

// Resume once this many seconds of scaled (or real) time have passed; zero or less still waits a frame.
struct WaitForSeconds {
    explicit WaitForSeconds(double s, bool real = false) : seconds(s), realtime(real) {}
    double seconds;
    bool realtime = false;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitForSeconds WaitForSecondsRealtime(double s) { return WaitForSeconds(s, true); }

// Resume at the end of this frame, after rendering.
struct EndOfFrame {
    EndOfFrame() {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept;
    void await_resume() const noexcept {}
};

// Go on at once when the condition holds already; otherwise look once per frame.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept;
    void await_resume() const noexcept {}
};

// Go on once the operation reports done.
struct WaitFor {
    explicit WaitFor(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const noexcept { return !operation || operation->IsDone(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept;
    void await_resume() const noexcept {}
};

// A weak handle to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->finished && !s->stopped;
    }
    // Safe from inside the routine itself: the current step finishes and it never resumes.
    void Stop();
    bool operator==(const RoutineHandle& o) const { return state_.lock() == o.state_.lock(); }

private:
    friend class RoutineScheduler;
    std::weak_ptr<RoutineState> state_;
};

// Implemented in Routine.cpp; reads the frame time of the running engine.
namespace detail {
void BeginWait(RoutineState* state, std::coroutine_handle<> frame, WaitKind kind, double seconds);
}

template <class P>
void NextFrame::await_suspend(std::coroutine_handle<P> h) const noexcept {
    detail::BeginWait(detail::StateOf(h), h, WaitKind::NextFrame, 0.0);
}
template <class P>
void WaitForSeconds::await_suspend(std::coroutine_handle<P> h) const noexcept {
    detail::BeginWait(detail::StateOf(h), h, realtime ? WaitKind::RealSeconds : WaitKind::Seconds, seconds);
}
template <class P>
void EndOfFrame::await_suspend(std::coroutine_handle<P> h) const noexcept {
    detail::BeginWait(detail::StateOf(h), h, WaitKind::EndOfFrame, 0.0);
}
template <class P>
void WaitUntil::await_suspend(std::coroutine_handle<P> h) noexcept {
    RoutineState* s = detail::StateOf(h);
    detail::BeginWait(s, h, WaitKind::Condition, 0.0);
    if (s) s->condition = std::move(condition);
}
template <class P>
void WaitFor::await_suspend(std::coroutine_handle<P> h) noexcept {
    RoutineState* s = detail::StateOf(h);
    detail::BeginWait(s, h, WaitKind::Operation, 0.0);
    if (s) s->operation = std::move(operation);
}

}  // namespace engine
