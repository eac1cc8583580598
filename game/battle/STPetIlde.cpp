// A pet at rest.
#include "game/battle/STPetIlde.h"

#include "engine/render/Animator.h"
#include "game/battle/Pet.h"

namespace Zorvale {

void STPetIlde::Enter() {
    if (engine::Animator* animator = agent.animator()) animator->Play("Idle");
}

}  // namespace Zorvale
