// The first scene switch.
#include "game/scenes/LoadingView.h"

#include "engine/core/Log.h"
#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/data/ZVConfig.h"

namespace Zorvale {

// Looks up the registered battle controller and has it load the training scene. With no controller
// it logs an error and returns, so the start scene stays up.
void LoadingView::OnViewInit() {
    BattleController* battle = KLOFramework::Singleton<BattleController>::instance();
    if (!battle) {
        engine::Log::Error("LoadingView: no BattleController is registered; the game cannot leave the start scene");
        return;
    }
    battle->LoadScene(ZVConfig::CONST::SCENE_TRAINING_NAME);
}

}  // namespace Zorvale
