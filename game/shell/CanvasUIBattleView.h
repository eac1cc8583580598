// Publishes the battle scene's UI canvas, so pieces made at run time (floating texts, effects) can be
// put under it. Nothing while that scene is not loaded.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Zorvale {

class CanvasUIBattleView : public engine::Component {
public:
    // Set by the creation hook, cleared by the destroy hook.
    inline static engine::Transform* CanvasTranform = nullptr;

protected:
    void Awake() override { CanvasTranform = &transform(); }
    void OnDestroy() override {
        if (CanvasTranform == &transform()) CanvasTranform = nullptr;
    }
};

}  // namespace Zorvale
