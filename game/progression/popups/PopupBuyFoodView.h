// The food shop: one rewarded ad watched to its end pays a fixed number of food credits, and the balance
// on the popup counts up to the new one with ticking sounds, whatever changed it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/mvc/IPopup.h"
#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class PopupBuyFoodView : public KLOFramework::MVC::View<ZVGame>, public KLOFramework::MVC::IPopup {
public:
    // The currency is called food wherever the player sees it.
    static constexpr const char* kDescFormat = "Watch ad to get <color=yellow>{0}</color> food";
    static constexpr float kCountUpSeconds = 1.2f;
    static constexpr int kTickCount = 20;
    static constexpr float kSpinSeconds = 1.f;

    // Set by the template.
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::Text> txtFoodCreate;
    engine::Ref<engine::Text> txtDesc;
    engine::Ref<engine::Button> btnWatchAds;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::GameObject> goLoading;

    // The panel with the balance, the offer, the ad button with its spinner and the close button, over a
    // backdrop that takes every tap; opened for PopupType::BuyFood.
    static engine::Template BuildTemplate();

    // Scale pattern with the open and close sounds; once closing, the buttons do nothing.
    void Open() override;
    void Close() override;
    bool IsClosing() const { return closing_; }

    // The number the balance label shows now (mid count-up, the rounded-down tweened number).
    int ShownFoodCreate() const { return shown_; }
    bool IsCountingUp() const { return countUp_.IsActive(); }

    // The reward of one watched ad: ADS_FOOD_CREATE credits, written at once. It needs no popup, so a
    // reward that arrives after the popup has gone is still paid.
    static void Claim();

protected:
    // Wires the buttons, binds the keys, listens to the balance, starts the spinner, then opens.
    void OnViewInit() override;

private:
    void OnWatchAds();
    // Counts from the number on the label (not from the last full refresh, so a count-up interrupted by
    // another change carries on from where it stands instead of jumping back) to `to`.
    void CountUp(int to);
    engine::Routine Ticks(float duration);
    void ShowNumber(int value);

    int _oldFoodCreate = 0;
    int shown_ = 0;
    engine::TweenHandle countUp_;
    engine::RoutineHandle ticks_;
    bool closing_ = false;
};

}  // namespace Zorvale
