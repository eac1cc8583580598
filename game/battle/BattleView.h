// The battle HUD of the player's pet: the free roll, the ad roll and the ready buttons, the stage title
// (with a badge on boss stages), the pause button in the top corner, the line that says what the enemy
// does while the player's pet waits for it, and the red flash when the player's pet is hit. It also plays
// the end of a stage: the loser shakes and shrinks away, then the lose popup, or the chest and then the
// win popup.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/mvc/View.h"
#include "game/data/StageConfigItem.h"
#include "game/shell/ZVGame.h"

namespace engine {
class GameObject;
}

namespace Zorvale {

class Pet;

class BattleView : public KLOFramework::MVC::View<ZVGame> {
public:
    // The popup manager's battle HUD template.
    static constexpr const char* kPath = "Prefabs/BattleView";

    static constexpr float kFlashInSeconds = 0.1f;
    static constexpr float kFlashOutSeconds = 0.35f;
    // The loser's end: a shake (in world units), then it shrinks away.
    static constexpr float kDefeatShakeSeconds = 0.5f;
    static constexpr float kDefeatShakeStrength = 0.25f;
    static constexpr int kDefeatShakeVibrato = 20;
    static constexpr float kDefeatShakeRandomness = 90.f;
    static constexpr float kDefeatShrinkSeconds = 0.5f;
    static constexpr float kLoseHoldSeconds = 0.3f;
    static constexpr float kWinPopupDelaySeconds = 0.25f;
    static constexpr const char* kStageFormat = "Stage <color=yellow>{0}</color>";
    // The status line, shown from the moment the player's pet is ready until the next round.
    static constexpr const char* kEnemyRollingText = "Enemy is rolling...";
    static constexpr const char* kEnemyReadyText = "Enemy is ready";

    engine::Ref<engine::Button> btnRollDice;
    engine::Ref<engine::Button> btnRollDiceAds;
    engine::Ref<engine::Button> btnReady;
    engine::Ref<engine::Text> txtStage;
    engine::Ref<engine::Image> imgTakeDamage;
    engine::Ref<engine::Image> imgBoss;
    // Opens the pause menu; gone once the stage is over.
    engine::Ref<engine::Button> btnPause;
    // The status line: its plate (shown or hidden as a whole) and its label.
    engine::Ref<engine::GameObject> goEnemyStatus;
    engine::Ref<engine::Text> txtEnemyStatus;

    // The player's pet; a HUD already initialised refreshes every key.
    void Set(Pet* model);
    Pet* Model() const { return _model.Get(); }

    // Plays the end of the stage and opens its result popups. Heard from BattleController::onStageOver.
    void OnStageOver(bool isWin, const StageConfigItem& cfg);

    static engine::Template BuildTemplate();

protected:
    void OnViewInit() override;
    void OnDestroy() override;

private:
    void RefreshButtons();
    void RefreshRollKind();
    void RefreshEnemyStatus(engine::Text& label);
    void OpenPause();
    void Flash();
    void RollDice();
    void ShowLose();
    void ShowChest(engine::Vec3 startPos, StageConfigItem cfg);

    engine::Ref<Pet> _model;
    bool _isStageOver = false;
    engine::Ref<engine::GameObject> _pauseMenu;
    engine::UiEvent<bool, const StageConfigItem&>::Token _stageOverToken = 0;
    bool _hasStageOverToken = false;
};

}  // namespace Zorvale
