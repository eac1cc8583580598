// What a tween is bound to: an identity for kill-by-target and the liveness record of the object behind it.
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(const Object& object) : id_(&object), life_(object.Life()) {}
    // A transform lives as long as its game object but is a target of its own: killing the tweens of a
    // transform leaves the tweens of the object's components alone.
    TweenTarget(const Transform& transform) : id_(&transform), life_(transform.gameObject().Life()) {}

    const void* Id() const { return id_; }
    bool IsBound() const { return id_ != nullptr; }
    // An unbound target never dies.
    bool IsAlive() const { return !life_ || life_->alive; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }
    bool Matches(const TweenTarget& other) const { return id_ != nullptr && id_ == other.id_; }

private:
    const void* id_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
