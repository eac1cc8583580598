// The factory popup: the factory's level on its medal, the food it makes now and after the next upgrade,
// the pieces held against the upgrade's cost, and the upgrade button; the medal spins after an upgrade.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/mvc/IPopup.h"
#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class FactoryController;
class FactoryModel;

class PopupFactoryView : public KLOFramework::MVC::View<ZVGame>, public KLOFramework::MVC::IPopup {
public:
    static constexpr const char* kTextUpgrade = "Upgrade";
    static constexpr const char* kTextMaxUpgrade = "MAX UPGRADE";
    static constexpr float kSliderSeconds = 0.15f;
    static constexpr float kMedalScaleBy = 3.5f;
    static constexpr float kMedalSeconds = 0.3f;
    // How far left and right of the middle the current and the next food stand.
    static constexpr float kFoodX = 150.f;

    // Set by the template.
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::Button> btnUpgrade;
    engine::Ref<engine::Image> imgBtnUpgrade;
    engine::Ref<engine::Text> txtButtonUpgrade;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Text> txtLv;
    engine::Ref<engine::Text> txtPiecesProgress;
    engine::Ref<engine::Slider> sldProgress;
    engine::Ref<engine::Image> imgFillSliderProgress;
    engine::Ref<engine::Image> imgMedal;
    engine::Ref<engine::Image> imgCurrent;
    engine::Ref<engine::Text> txtCurrentLv;
    engine::Ref<engine::Text> txtCurrentExp;
    engine::Ref<engine::Image> imgNext;
    engine::Ref<engine::Text> txtNextLv;
    engine::Ref<engine::Text> txtNextExp;
    engine::Ref<engine::GameObject> goArrow;
    engine::Ref<engine::GameObject> goNextFood;
    // Sprite paths: the button for can, cannot and the top level; the slider fill for short of pieces,
    // enough pieces and the top level.
    std::string sprOn;
    std::string sprOff;
    std::string sprMax;
    std::string sprSliderdProgressNormal;
    std::string sprSliderdProgressMax;
    std::string sprSliderdProgressMaxLevel;

    // Scale pattern with the open sound.
    void Open() override;
    // Scale pattern with the close sound, then the popup is destroyed. Once closing, taps do nothing.
    void Close() override;
    bool IsClosing() const { return closing_; }

    // The medal grows to 4.5 times and turns once about its vertical axis, out and back in 0.6 s. A new
    // start drops the running one and begins from rest, so the medal always ends at scale 1, unturned.
    void AnimationStar();

    // Labels, foods, arrow and button face as the factory stands now, before the keys exist; the bar
    // waits for the keys, which grow it from empty.
    void ShowAsItStands();

    // The template the popup manager opens for PopupType::Factory.
    static engine::Template BuildTemplate();

protected:
    // Wires the two buttons, binds the keys (levels first, then pieces) and the two listeners, then opens.
    void OnViewInit() override;

private:
    void OnUpgrade();
    // The four keys that follow the pieces: button face, button state, count, bar.
    void RefreshPieces();
    void RefreshCurrentLevel(engine::Text& label);
    void RefreshCurrentExp(engine::Text& label);
    void RefreshNextLevel(engine::Text& label);
    void RefreshNextExp(engine::Text& label);
    void RefreshArrow(engine::GameObject& arrow);
    void RefreshButtonImage(engine::Image& image);
    void RefreshPiecesText(engine::Text& label);
    void RefreshSlider(engine::Slider& slider);

    FactoryModel* Factory() const;
    // Null, logged, when the training scene's controller is not there.
    FactoryController* Controller() const;
    bool IsMax() const;
    // "{0} Exp" for the food of that level; empty, logged, when the food table has no such row.
    std::string ExpText(int foodLevel) const;
    // The food sprite of that level; empty, logged, when there is none.
    static std::string FoodSprite(int foodLevel);

    bool closing_ = false;
};

}  // namespace Zorvale
