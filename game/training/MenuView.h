// The training scene's HUD: buys food onto the board (the button dims while the board is full, and a tap
// then shakes it and says so), opens the game's popups (shop, auto-merge, stage map, factory, settings,
// quests), shows the credits, the pet's name, the factory level and the auto-merge countdown, and pulses a
// badge when the factory can be upgraded or a quest claimed. It fades out while the pet evolves (and takes
// no taps until it is whole again), and its initialisation opens the game (board and pet, or the pet
// choice).
#pragma once

#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace engine {
class Engine;
}

namespace Zorvale {

class MenuView : public KLOFramework::MVC::View<ZVGame> {
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kBadgeScale = 1.2f;
    static constexpr float kBadgeSeconds = 0.8f;
    // A tap on the food button with a full board: the button shakes "no" and a word floats up over it.
    static constexpr float kFullShakeSeconds = 0.4f;
    static constexpr float kFullWordSeconds = 1.6f;
    static constexpr const char* kBoardFullText = "Board is full";
    static constexpr const char* kBoardFullHint = "Merge or feed to make room";

    engine::Ref<engine::Button> btnCreateFood;
    engine::Ref<engine::Button> btnBattle;
    engine::Ref<engine::Button> btnUpgrade;
    engine::Ref<engine::Button> btnSetting;
    engine::Ref<engine::Button> btnBuyFood;
    engine::Ref<engine::Button> btnAutoMerge;
    engine::Ref<engine::Button> btnQuest;
    engine::Ref<engine::Text> txtPetName;
    engine::Ref<engine::Text> txtFactoryLevel;
    engine::Ref<engine::Text> txtFoodCreate;
    engine::Ref<engine::Text> txtRemainTime;
    engine::Ref<engine::GameObject> goNotifyUpgrade;
    engine::Ref<engine::GameObject> goNotifyQuest;
    engine::Ref<engine::CanvasGroup> cvgUI;
    // The floating "Board is full" word above the food button; hidden but while it floats.
    engine::Ref<engine::GameObject> goBoardFull;

    // The countdown of an automatic merge started at startAutoMerge, at now: "mm:ss" of what is left of
    // its AUTO_MERGE minutes, "00:00" once nothing is left (or it never started).
    static std::string RemainTimeText(const engine::DateTime& startAutoMerge, const engine::DateTime& now);

    // Builds the HUD over the whole canvas: a "MenuView" object with the view and its canvas group, the
    // controls named after the view's fields, and the three stat panels.
    static MenuView* Build(engine::Engine& e, engine::GameObject& canvas);

protected:
    void OnViewInit() override;

private:
    void CreateFood();
    // No item can be bought: every board slot is held or has an item heading to it.
    static bool IsBoardFull();
    // The food button dimmed while the board is full (it still takes taps, to say why nothing comes).
    void ShowBoardFull(bool full);
    // The answer to a tap with a full board: the button shakes and the word floats up and fades.
    void PlayBoardFull();
    void HideBoardFullWord();

    bool boardFullShown_ = false;
    void RefreshPetName(engine::Text& label);
    void FadeUI();
};

}  // namespace Zorvale
