// The run's quest controller in the running game: a rewarded video counts the shipped WatchAds quests
// only when it is watched to its end, whatever the desktop ads service's mode, and still counts after a
// switch to the battle scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"
#include "game/progression/QuestController.h"
#include "game/shell/AdsManager.h"
#include "game/shell/PopupManager.h"
#include "tests/game/GameFixture.h"

namespace Zorvale::testing {
namespace {

using KLOFramework::Singleton;

class QuestControllerSceneTest : public GameFixture {
public:
    // For the cases' steps.
    using GameFixture::game;
    using GameFixture::StepSeconds;
    using GameFixture::Tap;

protected:
    // Every WatchAds quest of the shipped table, by its stored counter.
    std::vector<int> WatchAdsCounters() {
        std::vector<int> counters;
        for (const QuestConfigItem* row : game()->configs()->questConfig->GetQuests(QuestType::WatchAds))
            counters.push_back(models().questListModel->GetQuest(row->id)->Counter());
        return counters;
    }
    // The counters as the store holds them, so a count that was never written shows.
    std::string StoredQuests() { return store().GetString("KLO_MVC_QUESTLISTMODEL", ""); }
    // The food shop, opened from the HUD as a player does.
    void OpenShop() {
        ASSERT_TRUE(Tap("btnBuyFood"));
        StepSeconds(0.4);
        ASSERT_TRUE(game()->popupManager()->IsShowing(PopupType::BuyFood));
    }
};

TEST_F(QuestControllerSceneTest, OnlyAVideoWatchedToItsEndCountsForTheWatchAdsQuests) {
    struct Case {
        const char* name;
        const char* mode;
        // From the tap on the shop's ad button until the video is over.
        std::function<void(QuestControllerSceneTest&)> play;
        int counted;
    };
    const auto watched = [](QuestControllerSceneTest& t) {
        t.StepSeconds(3.1);
        ASSERT_TRUE(t.Tap("btnClose"));
    };
    const std::vector<Case> cases = {
        {"watched to the end", "ready", watched, 1},
        {"cancelled during the countdown",
         "ready",
         [](QuestControllerSceneTest& t) {
             t.StepSeconds(1.0);
             ASSERT_TRUE(t.Tap("btnCancel"));
         },
         0},
        {"closed from outside before its end",
         "ready",
         [](QuestControllerSceneTest& t) {
             t.StepSeconds(1.0);
             t.game()->popupManager()->CloseAllPopup();
         },
         0},
        {"watched, but the network never confirms", "fail", watched, 0},
        {"none to show", "none",
         [](QuestControllerSceneTest& t) { EXPECT_FALSE(t.game()->popupManager()->IsShowing(PopupType::Ads)); }, 0},
    };
    // A returning player, so the HUD takes taps (a first start opens on the pet choice).
    store().SetString("KLO_MVC_PETLISTMODEL",
                      R"({"_models":[{"_petId":"Pet1","_slotId":0,"_lvHp":1,"_lvAttack":1,"_lvArmor":1,)"
                      R"("_expHp":0.0,"_expAttack":0.0,"_expArmor":0.0}],"_currentSlotId":0})");
    BootToTraining();
    StepSeconds(0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(RunScript(std::string("ads ") + c.mode).exitCode, 0);
        OpenShop();
        models().WriteAll();
        const std::vector<int> before = WatchAdsCounters();
        ASSERT_FALSE(before.empty());
        const int credits = models().currencyModel->FoodCreate();
        Tap("btnWatchAds");
        c.play(*this);
        StepSeconds(1.5);  // the video's close, and the shop's count-up when it pays
        std::vector<int> want = before;
        for (int& n : want) n += c.counted;
        EXPECT_EQ(WatchAdsCounters(), want);
        EXPECT_EQ(models().currencyModel->FoodCreate(), credits + 20 * c.counted);
        // What counted is on disk.
        EXPECT_EQ(StoredQuests(), models().questListModel->GetDataJson());
        game()->popupManager()->CloseAllPopup();
        StepSeconds(0.5);
    }
}

TEST_F(QuestControllerSceneTest, AWatchedVideoCountsInEitherScene) {
    BootToTraining();
    ASSERT_EQ(engine().scenes().ActiveScene(), "scn_Game");
    // The start scene's runner holds the quest controller, started by now.
    QuestController* quests = Singleton<QuestController>::instance();
    ASSERT_NE(quests, nullptr);
    ASSERT_TRUE(quests->IsSubscribed());
    const size_t watchAdsQuests = WatchAdsCounters().size();
    ASSERT_GE(watchAdsQuests, 2u);

    ASSERT_TRUE(game()->adsManager()->ShowAds(AdsManager::AdsType::Reward, [](bool) {}));
    EXPECT_EQ(WatchAdsCounters(), std::vector<int>(watchAdsQuests, 0));
    StepSeconds(3.1);
    ASSERT_TRUE(Tap("btnClose"));
    EXPECT_EQ(WatchAdsCounters(), std::vector<int>(watchAdsQuests, 1));
    EXPECT_EQ(StoredQuests(), models().questListModel->GetDataJson());
    EXPECT_TRUE(quests->IsCanClaimQuest());
    StepSeconds(0.5);

    Singleton<BattleController>::instance()->LoadScene("scn_Battle");
    ASSERT_TRUE(StepUntil([this] { return engine().scenes().ActiveScene() == "scn_Battle"; }, 5.0));
    EXPECT_EQ(Singleton<QuestController>::instance(), quests);
    EXPECT_TRUE(models().questListModel->CounterSource());
    AdsManager::onShowRewardVideo.Invoke();
    EXPECT_EQ(WatchAdsCounters(), std::vector<int>(watchAdsQuests, 2));
}

}  // namespace
}  // namespace Zorvale::testing
