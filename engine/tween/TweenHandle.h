// What the tween factories return: a weak, fluent handle to a running tween.
#pragma once

#include "engine/tween/BasicTweenHandle.h"

namespace engine {

class TweenHandle final : public BasicTweenHandle<TweenHandle> {
public:
    using BasicTweenHandle::BasicTweenHandle;
};

}  // namespace engine
