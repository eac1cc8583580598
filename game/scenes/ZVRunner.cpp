// The one place the game's application is made, and so where a run starts.
#include "game/scenes/ZVRunner.h"

#include "game/battle/BattleController.h"
#include "game/shell/AdsManager.h"
#include "game/training/PetController.h"

namespace Zorvale {

void ZVRunner::ClearClassWideEvents() {
    BattleController::onMapLoaded.RemoveAllListeners();
    BattleController::onRoundStart.RemoveAllListeners();
    BattleController::onStageOver.RemoveAllListeners();
    BattleController::onPetRoll12.RemoveAllListeners();
    PetController::onPetEat.RemoveAllListeners();
    AdsManager::onShowRewardVideo.RemoveAllListeners();
}

std::unique_ptr<ZVGame> ZVRunner::CreateApp() {
    // The start scene wakes the runner before its managers, so nothing of this run has subscribed yet.
    ClearClassWideEvents();
    auto game = KLOFramework::MVC::AppBase::Create<ZVGame>(*store_);
    myGame = game.get();
    return game;
}

}  // namespace Zorvale
