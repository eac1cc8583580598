// The component at the root of a pet's shape: its animator and sorting group, set by the shape template,
// and the horizontal mirroring used for the enemy, who faces left.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/SortingGroup.h"

namespace Zorvale {

class PetShape : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SortingGroup> sortingGroup;
    int oldSorting = 0;

    // x of the local scale becomes 1 (facing right) or -1; y and z are kept, so the size never changes.
    void Flip(bool isRight);
};

}  // namespace Zorvale
