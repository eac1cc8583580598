// One press or release per frame; everything else in the queue waits for the next frame.
#include "engine/platform/PointerFeed.h"

#include "engine/core/Engine.h"

namespace engine {

// Queues pointer events and folds them into a PointerState each frame, stopping before a second
// press or release. Push keeps presses and releases alternating, so ApplyFrame need not check for
// it. Install registers a hook that captures this object, so the destructor removes it, and the
// engine must still exist then.
PointerFeed::~PointerFeed() { Uninstall(); }

void PointerFeed::Push(Kind kind, Vec2 logicalPosition) {
    // A press while held or a release while up cannot happen to one pointer; keep the state consistent.
    if (kind == Kind::Down && queuedDown_) kind = Kind::Move;
    if (kind == Kind::Up && !queuedDown_) kind = Kind::Move;
    if (kind == Kind::Down) queuedDown_ = true;
    if (kind == Kind::Up) queuedDown_ = false;
    queue_.push_back({kind, logicalPosition});
}

void PointerFeed::Inject(Vec2 logicalPosition, bool down) {
    // Compared with the state after the whole queue, not with what the engine sees now.
    if (down && !queuedDown_) Push(Kind::Down, logicalPosition);
    else if (!down && queuedDown_) Push(Kind::Up, logicalPosition);
    else Push(Kind::Move, logicalPosition);
}

void PointerFeed::ApplyFrame(PointerState& state) {
    state.pressedThisFrame = false;
    state.releasedThisFrame = false;
    state.movedThisFrame = false;
    bool transition = false;
    while (head_ < queue_.size()) {
        const Event& e = queue_[head_];
        // Moves after a transition still go through: Down, Move, Up gives Down and Move in one
        // frame and Up in the next.
        if (e.kind != Kind::Move && transition) break;
        if (e.kind == Kind::Down) {
            state.position = e.position;
            state.isDown = true;
            state.pressedThisFrame = true;
            transition = true;
        } else {
            if (!(e.position == state.position)) state.movedThisFrame = true;
            state.position = e.position;
            if (e.kind == Kind::Up) {
                state.isDown = false;
                state.releasedThisFrame = true;
                transition = true;
            }
        }
        ++head_;
    }
    // Consumed events stay in the vector behind head_ until all are used up, which avoids shifting
    // the rest each frame.
    if (head_ == queue_.size()) {
        queue_.clear();
        head_ = 0;
    }
}

void PointerFeed::Install(Engine& engine) {
    Uninstall();
    engine_ = &engine;
    hookId_ = engine.AddFrameHook(FramePhase::Input, [this] { ApplyFrame(engine_->pointer()); });
}

void PointerFeed::Uninstall() {
    if (engine_ && hookId_) engine_->RemoveFrameHook(hookId_);
    engine_ = nullptr;
    hookId_ = 0;
}

}  // namespace engine
