// Placeholder until the tween runtime lands: the engine ticks it once per frame.
#pragma once

namespace engine {

class TweenManager {
public:
    void Update(float deltaTime, float unscaledDeltaTime) {
        (void)deltaTime;
        (void)unscaledDeltaTime;
    }
    void KillAll() {}
};

}  // namespace engine
