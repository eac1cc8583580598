// Queues pointer events (from SDL or from a script) and hands them to the engine's PointerState one
// frame at a time. Motion is applied freely, but at most one press or release per frame, so a quick
// tap still shows its press and its release in separate frames.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/platform/PointerState.h"

namespace engine {

class Engine;

class PointerFeed {
public:
    enum class Kind { Down, Move, Up };
    struct Event {
        Kind kind;
        Vec2 position;  // logical screen pixels, origin bottom-left
    };

    PointerFeed() = default;
    ~PointerFeed();
    PointerFeed(const PointerFeed&) = delete;
    PointerFeed& operator=(const PointerFeed&) = delete;

    void Push(Kind kind, Vec2 logicalPosition);
    // The pointer at this point, held or not: a press, a release or a move, whichever takes the queued
    // state there. For scripted taps and drags.
    void Inject(Vec2 logicalPosition, bool down);
    bool HasPending() const { return head_ < queue_.size(); }
    // Whether the pointer is held once every queued event has been applied.
    bool QueuedDown() const { return queuedDown_; }

    // Clears last frame's flags and applies this frame's share of the queue.
    void ApplyFrame(PointerState& state);

    // Applies the feed to engine.pointer() in the engine's Input phase until Uninstall or destruction.
    void Install(Engine& engine);
    void Uninstall();

private:
    std::vector<Event> queue_;
    size_t head_ = 0;
    bool queuedDown_ = false;
    Engine* engine_ = nullptr;
    int hookId_ = 0;
};

}  // namespace engine
