// Owns every running tween and sequence and steps them once per frame, in the order they were made.
#pragma once

#include <memory>
#include <vector>

#include "engine/tween/SequenceHandle.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

// Callbacks run inside Update and may start, kill or complete tweens and destroy objects:
// - a tween killed (or whose target died) earlier in an update is not stepped by it and never fires;
// - a tween started during an update takes its first step in the next update;
// - removal of finished tweens waits until the update is over.
class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The engine calls this once per frame in the tween step. Realtime tweens take the unscaled step.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Takes shared ownership of a new tween; it runs from the next update.
    TweenHandle Add(std::shared_ptr<Tween> tween);
    SequenceHandle CreateSequence();

    // Every top-level tween and sequence on target; with complete they jump to their ends first and
    // fire their completions. Returns how many were stopped.
    int KillTarget(const TweenTarget& target, bool complete = false);
    void KillAll(bool complete = false);

    // Top-level tweens and sequences still running (a sequence counts once).
    int ActiveCount() const;
    bool IsTweening(const TweenTarget& target) const;

private:
    void Compact();

    std::vector<std::shared_ptr<Tween>> tweens_;
    int updating_ = 0;
};

}  // namespace engine
