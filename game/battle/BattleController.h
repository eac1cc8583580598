// The one battle controller of the run: it lives on an object that survives scene loads, because its
// loading routines start in one scene and finish in the next. This part switches scenes behind the
// loading popup and announces battle events class-wide; the battle itself builds on it.
#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/UiEvent.h"
#include "framework/mvc/MVCBase.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class Pet;
class StageConfigItem;

class BattleController : public KLOFramework::MVC::MVCBase<ZVGame> {
public:
    // Class-wide announcements; anyone may subscribe, and raising one nobody hears does nothing. A new run
    // starts with none subscribed (ZVRunner clears them), so a forgotten subscriber dies with its run.
    // Once per battle load, as soon as the battle scene is there and before the pets are spawned.
    inline static engine::UiEvent<> onMapLoaded;
    // 0.5 s after each round begins.
    inline static engine::UiEvent<> onRoundStart;
    // When a pet dies: isWin is true exactly when the dead pet is the enemy.
    inline static engine::UiEvent<bool, const StageConfigItem&> onStageOver;
    // When a pet's power reaches exactly 12.
    inline static engine::UiEvent<Pet&> onPetRoll12;

    // Switches to the scene behind the loading popup. No guard: each call starts its own load.
    void LoadScene(const std::string& sceneName);
    // Loads the battle of that stage.
    void StartMap(int mapId);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Loading popup up, the scene loaded in place of the current one, the popup faded out.
    engine::Routine RunLoadScene(std::string sceneName);
};

}  // namespace Zorvale
