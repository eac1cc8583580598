// Makes the player's first pet from the one picked in the pet choice popup.
#pragma once

#include "framework/mvc/MVCBase.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class ChoosePetController : public KLOFramework::MVC::MVCBase<ZVGame> {
public:
    ~ChoosePetController() override;

    // Adds a new pet (all levels 1, no experience) of the selected id in the current slot; the pet list
    // writes itself. It neither loads the board nor changes scene. A selection that is not one of the
    // first pets, or a slot that already holds a pet, is logged and adds nothing.
    void ChoosePet();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Zorvale
