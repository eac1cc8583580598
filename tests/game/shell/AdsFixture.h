// Test fixture for the ads pieces: an engine with pointer routing, the popup manager with the Ads popup
// template, an audio manager whose effects are journalled, and an ads manager on the desktop service.
// Time is the engine's own, stepped at 60 Hz; taps press and release on an object's rect.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/IAudioPlayer.h"
#include "game/progression/popups/PopupAdsView.h"
#include "game/shell/AdsManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/DesktopAdsService.h"
#include "game/shell/PopupManager.h"

namespace Zorvale::testing {

class EffectJournal : public KLOFramework::IAudioPlayer {
public:
    explicit EffectJournal(std::vector<std::string>& lines) : lines_(lines) {}
    void PlayEffect(const std::string& path, float) override { lines_.push_back(path); }
    void PlayMusic(const std::string&, float) override {}
    void StopMusic() override {}

private:
    std::vector<std::string>& lines_;
};

class AdsFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine.RegisterTemplate(PopupManager::PathOf(PopupType::Ads), PopupAdsView::BuildTemplate());
        popups = engine.CreateGameObject("PopupManager")->AddComponent<PopupManager>();
        audio = engine.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
        audio->SetPlayer(std::make_unique<EffectJournal>(effects));
        AdsManager::onShowRewardVideo.RemoveAllListeners();
        AdsManager::onShowRewardVideo.AddListener([this] { journal.push_back("onShowRewardVideo"); });
        Step();  // the audio manager fills its table in its start hook
    }

    void TearDown() override {
        AdsManager::onShowRewardVideo.RemoveAllListeners();
        engine::Log::SetStderrEnabled(true);
    }

    AdsManager* MakeAds(AdsMode mode = AdsMode::Ready) {
        return engine.CreateGameObject("AdsManager")
            ->AddComponent<AdsManager>(std::make_unique<DesktopAdsService>(mode));
    }

    // A callback that journals what the video reported.
    std::function<void(bool)> Recorder() {
        return [this](bool rewarded) { journal.push_back(rewarded ? "rewarded:true" : "rewarded:false"); };
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(kFrame);
            auto& p = engine.pointer();
            p.pressedThisFrame = p.releasedThisFrame = p.movedThisFrame = false;
        }
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

    // Press and release at the centre of the named object's rect; false when it is not shown.
    bool Tap(const std::string& name) {
        engine::GameObject* go = engine.Find(name);
        if (!go) return false;
        auto* rt = go->GetComponent<engine::RectTransform>();
        if (!rt) return false;
        auto& p = engine.pointer();
        p.position = rt->GetWorldRect().Center();
        p.isDown = true;
        p.pressedThisFrame = true;
        Step();
        p.isDown = false;
        p.releasedThisFrame = true;
        Step();
        return true;
    }

    PopupAdsView* View() const {
        engine::GameObject* go = engine.Find("PopupAds");
        return go ? go->GetComponent<PopupAdsView>() : nullptr;
    }
    bool Shown(const std::string& name) const { return engine.Find(name) != nullptr; }

    engine::Engine engine;
    engine::UiSystem ui{engine};
    PopupManager* popups = nullptr;
    AudioManager* audio = nullptr;
    std::vector<std::string> effects;
    std::vector<std::string> journal;
};

}  // namespace Zorvale::testing
