// The ads service of the desktop build: a rewarded video is the game's own countdown popup (cancel
// reports false, closing it after the countdown true), an interstitial a short full-screen card and the
// banner a strip at the bottom. Whether ads are available and how a video ends is its AdsMode.
// One ad shows at a time: while a video or an interstitial is on screen neither is available.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/shell/AdsMode.h"
#include "game/shell/IAdsService.h"

namespace Zorvale {

class DesktopAdsService : public IAdsService {
public:
    explicit DesktopAdsService(AdsMode mode = AdsMode::Ready) : mode_(mode) {}

    AdsMode Mode() const { return mode_; }
    // Applies to the next request; an ad on screen finishes as it started.
    void SetMode(AdsMode mode) { mode_ = mode; }
    bool IsInitialized() const { return initialized_; }

    // Until it has run, nothing is available, as with a network that has not answered yet.
    void Initialize() override;

    bool IsBannerOnScreen() const override { return static_cast<bool>(banner_); }
    void ShowBanner(BannerPosition position, BannerSize size) override;

    bool IsInterstitialAvailable() const override;
    void ShowInterstitial() override;

    bool IsRewardedVideoAvailable() const override;
    // Opens the Ads popup through the popup manager. Without one, or when the popup cannot open, the
    // error is logged and onFinished gets false at once.
    void ShowRewardedVideo(std::function<void(bool)> onFinished) override;

private:
    bool Serves() const { return initialized_ && mode_ != AdsMode::None; }
    bool AnyFullScreenAd() const { return static_cast<bool>(interstitial_) || static_cast<bool>(video_); }

    AdsMode mode_;
    bool initialized_ = false;
    engine::Ref<engine::GameObject> banner_;
    engine::Ref<engine::GameObject> interstitial_;
    engine::Ref<engine::GameObject> video_;
};

}  // namespace Zorvale
