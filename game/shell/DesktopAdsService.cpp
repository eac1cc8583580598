// Desktop ads: the countdown popup for rewarded videos and the cards for the banner and interstitials.
#include "game/shell/DesktopAdsService.h"

#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/Singleton.h"
#include "game/shell/DesktopAdCard.h"
#include "game/shell/IRewardedVideoView.h"
#include "game/shell/PopupManager.h"

namespace Zorvale {

// Shows each ad as a game object and keeps a reference to it, so whether that object still exists
// decides what may be shown next. Initialize has to run first, because Serves answers false until
// then. An interstitial and a rewarded video exclude each other through AnyFullScreenAd, while the
// banner is tracked apart and blocks neither. A request checks availability again itself, then
// looks up the engine or popup manager at the moment of the call.
void DesktopAdsService::Initialize() {
    initialized_ = true;
    engine::Log::Info(std::string("Desktop ads ready, mode ") + AdsModeName(mode_));
}

void DesktopAdsService::ShowBanner(BannerPosition, BannerSize) {
    // Tested before Serves, so a repeated request while the strip is up does nothing and logs
    // nothing, even in mode None.
    if (banner_) return;
    if (!Serves()) {
        engine::Log::Info("Banner request: no ad to show");
        return;
    }
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) {
        engine::Log::Error("Banner request without a running engine");
        return;
    }
    banner_ = DesktopAdCard::CreateBanner(*e);
}

bool DesktopAdsService::IsInterstitialAvailable() const { return Serves() && !AnyFullScreenAd(); }

void DesktopAdsService::ShowInterstitial() {
    if (!IsInterstitialAvailable()) {
        engine::Log::Warning("Interstitial requested while none is available");
        return;
    }
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) {
        engine::Log::Error("Interstitial request without a running engine");
        return;
    }
    interstitial_ = DesktopAdCard::CreateInterstitial(*e);
}

bool DesktopAdsService::IsRewardedVideoAvailable() const { return Serves() && !AnyFullScreenAd(); }

void DesktopAdsService::ShowRewardedVideo(std::function<void(bool)> onFinished) {
    // Shared so that whichever way the video ends, the opener hears exactly once.
    auto pending = std::make_shared<std::function<void(bool)>>(std::move(onFinished));
    // Every copy of this lambda shares one pending callback. It is moved out and the shared slot
    // emptied before the call, so a callback that leads back here finds nothing left to run. The
    // explicit nullptr matters because a moved-from std::function has an unspecified value.
    auto finish = [pending](bool rewarded) {
        std::function<void(bool)> callback = std::move(*pending);
        *pending = nullptr;
        if (callback) callback(rewarded);
    };
    if (!IsRewardedVideoAvailable()) {
        engine::Log::Warning("Rewarded video requested while none is available");
        finish(false);
        return;
    }
    PopupManager* popups = KLOFramework::Singleton<PopupManager>::instance();
    if (!popups) {
        engine::Log::Error("Rewarded video needs the popup manager, and none is running");
        finish(false);
        return;
    }
    // Read once when the video opens, so a later SetMode does not change its result. In Fail mode
    // the popup still plays, but a video watched to the end reports true && false, which is false.
    const bool confirmed = mode_ != AdsMode::Fail;
    engine::GameObject* popup = popups->ShowPopup(PopupType::Ads, [finish, confirmed](engine::GameObject& go) {
        if (auto* view = go.GetComponent<IRewardedVideoView>())
            view->SetOnComplete([finish, confirmed](bool watched) { finish(watched && confirmed); });
    });
    if (!popup) {
        finish(false);  // the popup manager has logged why
        return;
    }
    // Without a view nothing would ever call finish, and the opener would wait forever. The popup
    // is destroyed and the answer given here instead.
    if (!popup->GetComponent<IRewardedVideoView>()) {
        engine::Log::Error("The Ads popup has no countdown view; the rewarded video cannot play");
        popup->engine().Destroy(popup);
        finish(false);
        return;
    }
    // Set only after the failure paths have returned, so a video that did not open never blocks
    // the next request.
    video_ = popup;
}

}  // namespace Zorvale
