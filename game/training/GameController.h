// Opens the training scene: the daily reset of the ad counter, and the choice between the pet choice of
// a new player and the board with the pet of a returning one.
#pragma once

#include "framework/mvc/MVCBase.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class GameController : public KLOFramework::MVC::MVCBase<ZVGame> {
public:
    ~GameController() override;

    // On the first start of a new local calendar day the user model starts the day afresh (ads watched
    // today back to 0) and is written; on the same day nothing changes.
    void ResetAdsAmount();
    // A player with a pet gets the board and the pet; a player without one gets the pet choice, and the
    // board waits until a pet is chosen.
    void LoadGame();
    // The board first (touches and the stored items), then the pet. Only from the training scene.
    void LoadTraining();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Zorvale
