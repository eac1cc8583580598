// Scene-test fixture for the stage result popups: a player who owns a pet, booted into training with
// every sound journalled, the chest, win and lose popups opened through the popup manager as the
// battle's end opens them, and an ads service whose answers the test holds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vec3.h"
#include "framework/Singleton.h"
#include "game/data/ConfigManager.h"
#include "game/data/StageConfig.h"
#include "game/models/PetListModel.h"
#include "game/models/PetModel.h"
#include "game/progression/popups/ChestView.h"
#include "game/progression/popups/PopupLoseView.h"
#include "game/progression/popups/PopupWinView.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/AdsManager.h"
#include "game/shell/IAdsService.h"
#include "tests/game/progression/popups/PopupsFixture.h"

namespace Zorvale::testing {

// An ads service that always has ads: it counts the interstitials shown, and its rewarded videos answer
// only when the test says, as often as it says.
class HeldAds : public IAdsService {
public:
    void Initialize() override {}
    bool IsBannerOnScreen() const override { return false; }
    void ShowBanner(BannerPosition, BannerSize) override {}
    bool IsInterstitialAvailable() const override { return true; }
    void ShowInterstitial() override { ++interstitials; }
    bool IsRewardedVideoAvailable() const override { return true; }
    void ShowRewardedVideo(std::function<void(bool)> onFinished) override { videos.push_back(std::move(onFinished)); }

    int interstitials = 0;
    std::vector<std::function<void(bool)>> videos;
};

class ResultPopupsFixture : public PopupsFixture {
protected:
    void SetUp() override {
        PopupsFixture::SetUp();
        BootToTraining();
        models().petListModel->AddPet(std::make_shared<PetModel>("Pet1", 0));
        GameScenes::Restart(engine());
        ASSERT_TRUE(StepUntil(
            [this] { return engine().scenes().ActiveScene() == "scn_Game" && !engine().Find("PopupLoading"); }, 5.0));
        if (AudioManager* a = audio()) a->SetPlayer(std::make_unique<AudioJournal>(sounds));
        Step();
        TakeSounds();
    }

    // The game's ads manager replaced by one over a held service, for the rest of the test.
    HeldAds& HoldAds() {
        auto service = std::make_unique<HeldAds>();
        HeldAds& held = *service;
        if (engine::GameObject* old = engine().Find("AdsManager")) engine().DestroyImmediate(old);
        engine::GameObject* go = engine().CreateGameObject("AdsManager");
        engine().DontDestroyOnLoad(go);
        go->AddComponent<AdsManager>(std::move(service));
        return held;
    }

    StageConfigItem Stage(int mapId) const {
        return *KLOFramework::Singleton<ConfigManager>::instance()->stageConfig->GetConfig(mapId);
    }

    // Opens the chest over that screen point and steps into its start hook.
    ChestView* OpenChest(engine::Vec3 startPos, std::function<void()> onClick) {
        engine::GameObject* go = popups()->ShowPopup(PopupType::Chest, [&](engine::GameObject& popup) {
            if (auto* chest = popup.GetComponent<ChestView>()) chest->Set(startPos, std::move(onClick));
        });
        Step();
        return go ? go->GetComponent<ChestView>() : nullptr;
    }
    // Opens the win popup for that stage row and steps into its start hook.
    PopupWinView* OpenWin(const StageConfigItem& row) {
        engine::GameObject* go = popups()->ShowPopup(PopupType::Win, [&](engine::GameObject& popup) {
            if (auto* win = popup.GetComponent<PopupWinView>()) win->Set(row);
        });
        Step();
        return go ? go->GetComponent<PopupWinView>() : nullptr;
    }
    PopupLoseView* OpenLose() {
        engine::GameObject* go = popups()->ShowPopup(PopupType::Lose);
        Step();
        return go ? go->GetComponent<PopupLoseView>() : nullptr;
    }
};

}  // namespace Zorvale::testing
