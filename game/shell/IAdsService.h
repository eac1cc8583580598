// The ads mediation service the game talks to through AdsManager: a banner, interstitials and rewarded
// videos. A mobile build plugs in its network's SDK; the desktop build plays its own stand-ins.
#pragma once

#include <functional>

namespace Zorvale {

class IAdsService {
public:
    // The banner requests the game can make: at the bottom of the screen, full width, height chosen by
    // the service.
    enum class BannerPosition { Bottom };
    enum class BannerSize { Smart };

    virtual ~IAdsService() = default;

    virtual void Initialize() = 0;

    virtual bool IsBannerOnScreen() const = 0;
    virtual void ShowBanner(BannerPosition position, BannerSize size) = 0;

    virtual bool IsInterstitialAvailable() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    // onFinished is called once, later, on the main thread: true when the reward was earned.
    virtual void ShowRewardedVideo(std::function<void(bool)> onFinished) = 0;
};

}  // namespace Zorvale
