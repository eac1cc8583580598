// The automatic-merge popup: starts the board's timed automatic merge, free the very first time and for a
// rewarded ad afterwards, and shows the time the running one has left.
#pragma once

#include <string>

#include "engine/core/DateTime.h"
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

class PopupAutoMerge : public KLOFramework::MVC::View<ZVGame>, public KLOFramework::MVC::IPopup {
public:
    // The offer for a rewarded ad, and the offer while the free start stands: a free start asks for no ad.
    static constexpr const char* kDescFormat = "Watch ad to get <color=yellow>{0}</color> minutes";
    static constexpr const char* kFreeDescFormat = "Get <color=yellow>{0}</color> minutes free";
    static constexpr float kSpinSeconds = 1.f;

    // Set by the template.
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::Slider> sldRemainTime;
    engine::Ref<engine::Text> txtRemainTime;
    engine::Ref<engine::Text> txtDesc;
    engine::Ref<engine::Button> btnWatchFree;
    engine::Ref<engine::Button> btnWatchAds;
    engine::Ref<engine::Image> imgWatchAds;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::GameObject> goLoading;
    // Sprite paths of the ad button: available, and unavailable (no ad ready, or a merge running).
    std::string sprOn;
    std::string sprOff;

    // The panel with the timer bar, the offer, the free and the ad button and the close button, over a
    // backdrop that takes every tap; opened for PopupType::AutoMerge.
    static engine::Template BuildTemplate();

    // The offer's text: kFreeDescFormat while the free start is offered, kDescFormat once it is taken.
    static std::string DescText(bool freeOffered);

    // Scale pattern with the open and close sounds; once closing, the buttons do nothing.
    void Open() override;
    void Close() override;
    bool IsClosing() const { return closing_; }

    // What is left of a merge started at `start`, as "MM : SS" ("00 : 00" once over), and as the bar's
    // value, the left seconds over the whole run (0 once over). A start later than now (the clock was set
    // back) shows the whole run, never more.
    static std::string RemainTimeText(const engine::DateTime& start, const engine::DateTime& now);
    static float RemainTimeValue(const engine::DateTime& start, const engine::DateTime& now);

    // Starts a timed merge now: the start is written, and the board (when the training scene is there)
    // begins merging. Needs no popup, so an ad watched while the popup went away still starts it.
    static void StartAutoMerge();

protected:
    // Wires the buttons, binds the keys, starts the spinner, then opens.
    void OnViewInit() override;

private:
    void OnWatchFree();
    void OnWatchAds();
    static double SecondsLeft(const engine::DateTime& start, const engine::DateTime& now);

    bool closing_ = false;
};

}  // namespace Zorvale
