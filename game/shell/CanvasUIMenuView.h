// Publishes the training scene's UI canvas, so pieces made at run time (floating texts, effects) can be
// put under it. Nothing while that scene is not loaded.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Zorvale {

class CanvasUIMenuView : public engine::Component {
public:
    // The canvas of the view made last, or nullptr once it is destroyed (its destroy hook ran or not).
    static engine::Transform* CanvasTranform() {
        CanvasUIMenuView* view = current_.Get();
        return view ? &view->transform() : nullptr;
    }

protected:
    void Awake() override { current_ = engine::Ref<CanvasUIMenuView>(this); }
    // An older view going late leaves a newer one published.
    void OnDestroy() override {
        if (current_ == this) current_.Reset();
    }

private:
    inline static engine::Ref<CanvasUIMenuView> current_;
};

}  // namespace Zorvale
