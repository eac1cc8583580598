// Grow-in of a pet.
#include "game/battle/STPetSpawn.h"

#include "engine/tween/Tweens.h"
#include "game/battle/PetStates.h"

namespace Zorvale {

// The scale is zeroed before the tween starts, so growth begins from nothing; the switch to idle
// does not wait.
void STPetSpawn::Enter() {
    engine::Transform& t = agent.transform();
    t.SetLocalScale(engine::Vec3::Zero());
    engine::DoScale(t, 1.f, Pet::kSpawnSeconds).SetEase(engine::EaseType::OutBack);
    stateMachine.ChangeState(&agent.State()->ilde);
}

}  // namespace Zorvale
