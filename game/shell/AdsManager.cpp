// Ad requests by kind, over whichever service the platform has.
#include "game/shell/AdsManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "framework/Singleton.h"
#include "framework/mvc/SaveBatch.h"
#include "game/models/ModelManager.h"
#include "game/shell/DesktopAdsService.h"

namespace Zorvale {

using KLOFramework::Singleton;

// Routes ad requests by kind to one owned service and publishes the manager as a singleton while
// it lives. Waking publishes it and then initialises the service; until that has run, the desktop
// service offers no interstitial or video. ShowAds repeats the availability checks of IsAdsReady
// itself, so callers need not ask first.
AdsManager::AdsManager(std::unique_ptr<IAdsService> service)
    : service_(service ? std::move(service) : std::make_unique<DesktopAdsService>()) {}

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
    // Reached only by a value outside the three kinds, such as 3 cast to AdsType.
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
            // The lambda captures callBack but not this, and the notice is static, so a result may
            // arrive after the manager is gone. If the desktop popup cannot open, callBack hears
            // false before ShowAds returns true.
            service_->ShowRewardedVideo([callBack = std::move(callBack)](bool rewarded) {
                // The count and the reward are one action: one commit, whatever each of them writes.
                KLOFramework::MVC::SaveBatch batch(KLOFramework::Singleton<ModelManager>::instance());
                // Only a video watched to its end counts: a player who closed it has watched nothing.
                if (rewarded) onShowRewardVideo.Invoke();
                // Calling an empty std::function would throw, and callBack defaults to empty.
                if (callBack) callBack(rewarded);
            });
            return true;
    }
    return false;
}

void AdsManager::SetAdsMode(AdsMode mode) {
    // SetMode is not part of IAdsService, hence the cast, which gives null for another service.
    if (auto* desktop = dynamic_cast<DesktopAdsService*>(service_.get())) {
        desktop->SetMode(mode);
        return;
    }
    engine::Log::Warning(std::string("Ads mode '") + AdsModeName(mode) + "' only applies to the desktop ads service");
}

}  // namespace Zorvale
