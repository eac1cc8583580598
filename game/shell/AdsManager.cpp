// Ad requests by kind, over whichever service the platform has.
#include "game/shell/AdsManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "framework/Singleton.h"
#include "game/shell/DesktopAdsService.h"

namespace Zorvale {

using KLOFramework::Singleton;

// Puts an availability check and a show call per ad kind in front of one ads service, which is
// owned for this object's whole life and is never null, since a null argument is replaced here by
// the desktop service. The creation hook publishes the object as the singleton and then
// initialises the service. ShowAds makes the same checks as IsAdsReady itself, so callers may skip
// asking first and rely on its result.
AdsManager::AdsManager(std::unique_ptr<IAdsService> service)
    : service_(service ? std::move(service) : std::make_unique<DesktopAdsService>()) {}

// Repeats the destroy hook's Unset, so the singleton is also released when the object is freed
// without that hook having run.
AdsManager::~AdsManager() { Singleton<AdsManager>::Unset(this); }

void AdsManager::Awake() {
    Singleton<AdsManager>::Set(this);
    Init();
}

void AdsManager::OnDestroy() { Singleton<AdsManager>::Unset(this); }

void AdsManager::Init() { service_->Initialize(); }

bool AdsManager::IsAdsReady(AdsType adsType) const {
    switch (adsType) {
        case AdsType::Banner: return !service_->IsBannerOnScreen();
        case AdsType::FullScreen: return service_->IsInterstitialAvailable();
        case AdsType::Reward: return service_->IsRewardedVideoAvailable();
    }
    return false;
}

bool AdsManager::ShowAds(AdsType adsType, std::function<void(bool)> callBack) {
    switch (adsType) {
        case AdsType::Banner:
            if (service_->IsBannerOnScreen()) return false;
            service_->ShowBanner(IAdsService::BannerPosition::Bottom, IAdsService::BannerSize::Smart);
            return true;
        case AdsType::FullScreen:
            if (!service_->IsInterstitialAvailable()) return false;
            service_->ShowInterstitial();
            return true;
        case AdsType::Reward:
            if (!service_->IsRewardedVideoAvailable()) return false;
            // Raised only after the availability check has passed, so a refused request is not
            // counted by listeners.
            onShowRewardVideo.Invoke();
            service_->ShowRewardedVideo(std::move(callBack));
            return true;
    }
    return false;
}

void AdsManager::SetAdsMode(AdsMode mode) {
    if (auto* desktop = dynamic_cast<DesktopAdsService*>(service_.get())) {
        desktop->SetMode(mode);
        return;
    }
    engine::Log::Warning(std::string("Ads mode '") + AdsModeName(mode) + "' only applies to the desktop ads service");
}

}  // namespace Zorvale
