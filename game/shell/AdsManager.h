// One call per ad kind in front of the ads service, and the game-wide notice that a rewarded video has
// been watched to its end (quests count watched ads by it).
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "framework/mvc/EventInvoker.h"
#include "game/shell/AdsMode.h"
#include "game/shell/IAdsService.h"

namespace Zorvale {

class AdsManager : public engine::Component {
public:
    enum class AdsType { Banner = 0, FullScreen = 1, Reward = 2 };

    // Raised when a rewarded video has been watched to its end (the service reported the reward earned),
    // just before the caller's callback hears true; a video closed early, failed or never shown raises
    // nothing. Whoever adds itself removes itself. Emptied when a run starts (ZVRunner), so a subscriber
    // that forgot never hears the next run.
    inline static KLOFramework::MVC::EventInvoker<> onShowRewardVideo{"AdsManager.onShowRewardVideo"};

    // Without a service the desktop one is used, in mode ready.
    explicit AdsManager(std::unique_ptr<IAdsService> service = nullptr);
    ~AdsManager() override;

    // Initialises the service; the creation hook runs it once.
    void Init();

    // Banner: no banner on screen yet. FullScreen, Reward: the service has one. Anything else: false.
    bool IsAdsReady(AdsType adsType) const;
    // Whether an ad was started. Nothing is called when none is available; a rewarded callBack later gets
    // true when the reward was earned and false otherwise, inside one save batch with the watched notice.
    // FullScreen and Banner take no callback.
    bool ShowAds(AdsType adsType, std::function<void(bool)> callBack = nullptr);

    IAdsService& service() const { return *service_; }
    // For the desktop service (the command line and the "ads" step); another service ignores it, logged.
    void SetAdsMode(AdsMode mode);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<IAdsService> service_;
};

}  // namespace Zorvale
