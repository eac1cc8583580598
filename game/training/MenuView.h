// The training scene's HUD: buys food onto the board, opens the game's popups (shop, auto-merge, stage
// map, factory, settings, quests), shows the credits, the pet's name, the factory level and the auto-merge
// countdown, and pulses a badge when the factory can be upgraded or a quest claimed. It fades out while
// the pet evolves (and takes no taps until it is whole again), and its initialisation opens the game
// (board and pet, or the pet choice).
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
    void RefreshPetName(engine::Text& label);
    void FadeUI();
};

}  // namespace Zorvale
