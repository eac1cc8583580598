// The desktop stand-ins for a network's banner and interstitial: a card drawn above everything that
// survives scene loads (a real ad overlays the whole app) and, when it has a duration, closes itself
// after that much game time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Zorvale {

class DesktopAdCard : public engine::Component {
public:
    // Above every popup: the popups sort by their registration order, a dozen at most.
    static constexpr int kSortingOrder = 1000;
    static constexpr float kInterstitialSeconds = 2.f;
    static constexpr float kBannerHeight = 100.f;

    // 0 keeps the card until something destroys it.
    explicit DesktopAdCard(float seconds = 0.f) : seconds_(seconds) {}
    float Seconds() const { return seconds_; }

    // "AdsInterstitial": a full-screen card that takes every tap while it shows and closes after
    // kInterstitialSeconds.
    static engine::GameObject* CreateInterstitial(engine::Engine& engine);
    // "AdsBanner": a full-width strip at the bottom of the screen that stays.
    static engine::GameObject* CreateBanner(engine::Engine& engine);

protected:
    void Start() override;

private:
    engine::Routine CloseAfter(float seconds);

    float seconds_;
};

}  // namespace Zorvale
