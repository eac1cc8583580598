// Component accessors and routine ownership.
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

// Passes a component's requests on to its owner and to the engine reached through that owner, so
// owner_ must be set before any of them is used.
Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

// enabled_ is not written here, because the engine compares it with the new value to decide
// whether a hook is due.
void Component::SetEnabled(bool enabled) { owner_->engine().SetComponentEnabled(this, enabled); }

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_->ActiveInHierarchy() && !destroying_; }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_->ActiveInHierarchy() || destroying_) return {};  // an inactive object cannot run routines
    return owner_->engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) { owner_->engine().routines().Stop(handle); }

void Component::StopAllRoutines() { owner_->engine().routines().StopAllOf(this); }

}  // namespace engine
