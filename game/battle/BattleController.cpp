// Scene switches behind the loading popup.
#include "game/battle/BattleController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "framework/Singleton.h"
#include "game/progression/popups/PopupLoadingView.h"
#include "game/shell/PopupManager.h"

namespace Zorvale {

using KLOFramework::Singleton;

void BattleController::Awake() { Singleton<BattleController>::Set(this); }

void BattleController::OnDestroy() {
    MVCBase::OnDestroy();
    Singleton<BattleController>::Unset(this);
}

void BattleController::StartMap(int) { engine::Log::Error("StartMap is not built on this branch"); }

void BattleController::LoadScene(const std::string& sceneName) { StartRoutine(RunLoadScene(sceneName)); }

engine::Routine BattleController::RunLoadScene(std::string sceneName) {
    engine::Ref<engine::GameObject> loading;
    if (PopupManager* popups = Singleton<PopupManager>::instance())
        loading = engine::Ref<engine::GameObject>(popups->ShowPopup(PopupType::Loading));
    // An unknown scene is reported by the scene manager; the popup then closes at once.
    auto operation = engine().scenes().LoadSceneAsync(sceneName);
    co_await engine::WaitFor(operation);
    if (loading) {
        if (auto* view = loading->GetComponent<PopupLoadingView>()) view->Close();
    }
}

}  // namespace Zorvale
