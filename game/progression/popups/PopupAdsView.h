// The countdown popup that stands in for a rewarded video: it counts 3 s down, offering Cancel while it
// counts and Close once it is done, and tells its opener which way it ended.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/mvc/IPopup.h"
#include "framework/mvc/View.h"
#include "game/shell/AudioType.h"
#include "game/shell/IRewardedVideoView.h"
#include "game/shell/ZVGame.h"

namespace engine {
class Engine;
}

namespace Zorvale {

class PopupAdsView : public KLOFramework::MVC::View<ZVGame>,
                     public KLOFramework::MVC::IPopup,
                     public IRewardedVideoView {
public:
    static constexpr double kCountStepSeconds = 1.0;
    // The first number shown, one step after opening; the last is 0.
    static constexpr int kCountFrom = 2;
    static constexpr float kOpenSeconds = 0.25f;
    static constexpr float kClosedScale = 0.5f;

    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::Text> txtCount;
    engine::Ref<engine::Button> btnCancel;
    engine::Ref<engine::Button> btnClose;
    // Set by the opener: false when cancelled, true when closed after the countdown. Called at most once;
    // a popup that goes away without either button (closed from outside, a scene load) reports false.
    std::function<void(bool)> onComplete;
    void SetOnComplete(std::function<void(bool)> callback) override { onComplete = std::move(callback); }

    // A dimmed backdrop that takes every tap, and the panel with the count and the two buttons, under
    // objects named after the view's fields; opened for PopupType::Ads.
    static engine::Template BuildTemplate();

    // Scale pattern: the content grows from half size with an out-back ease, to the open sound.
    void Open() override;
    // Shrinks the content with an in-back ease, to the close sound, then destroys the popup. Once it has
    // begun, the buttons do nothing.
    void Close() override;

    bool IsClosing() const { return closing_; }

protected:
    // Wires both buttons, starts the countdown and opens.
    void OnViewInit() override;
    void OnDestroy() override;

private:
    engine::Routine Countdown();
    void OnCancel();
    void OnCloseClicked();
    void Report(bool watched);
    static void PlayEffect(AudioType type);
    static void SetShown(const engine::Ref<engine::Button>& button, bool shown);

    bool closing_ = false;
    bool reported_ = false;
};


}  // namespace Zorvale
