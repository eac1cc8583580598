// Mirroring of a pet shape.
#include "game/battle/PetShape.h"

#include "engine/core/Transform.h"

namespace Zorvale {

void PetShape::Flip(bool isRight) {
    engine::Vec3 scale = transform().LocalScale();
    scale.x = isRight ? 1.f : -1.f;
    transform().SetLocalScale(scale);
}

}  // namespace Zorvale
