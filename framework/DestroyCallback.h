// A component that reports its own destruction; the popup manager uses it to learn when a popup is gone.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace KLOFramework {

class DestroyCallback : public engine::Component {
public:
    // Called once from the destroy hook, if set.
    std::function<void()> onClose;

protected:
    void OnDestroy() override {
        // Moved out first: the callback may destroy things that lead back here.
        auto callback = std::move(onClose);
        onClose = nullptr;
        if (callback) callback();
    }
};

}  // namespace KLOFramework
