// The run's quest controller in the running game: a rewarded video started through the ads manager counts
// the shipped WatchAds quests, in the training scene and still after a switch to the battle scene.
#include <gtest/gtest.h>

#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"
#include "game/progression/QuestController.h"
#include "game/shell/AdsManager.h"
#include "tests/game/GameFixture.h"

namespace Zorvale::testing {
namespace {

using KLOFramework::Singleton;

class QuestControllerSceneTest : public GameFixture {
protected:
    // Every WatchAds quest of the shipped table, by its stored counter.
    std::vector<int> WatchAdsCounters() {
        std::vector<int> counters;
        for (const QuestConfigItem* row : game()->configs()->questConfig->GetQuests(QuestType::WatchAds))
            counters.push_back(models().questListModel->GetQuest(row->id)->Counter());
        return counters;
    }
};

TEST_F(QuestControllerSceneTest, ARewardedVideoCountsInEitherScene) {
    BootToTraining();
    ASSERT_EQ(engine().scenes().ActiveScene(), "scn_Game");
    // The start scene's runner holds the quest controller, started by now.
    QuestController* quests = Singleton<QuestController>::instance();
    ASSERT_NE(quests, nullptr);
    ASSERT_TRUE(quests->IsSubscribed());
    const size_t watchAdsQuests = WatchAdsCounters().size();
    ASSERT_GE(watchAdsQuests, 2u);

    ASSERT_TRUE(game()->adsManager()->ShowAds(AdsManager::AdsType::Reward, [](bool) {}));
    EXPECT_EQ(WatchAdsCounters(), std::vector<int>(watchAdsQuests, 1));
    EXPECT_NE(store().GetString("KLO_MVC_QUESTLISTMODEL", ""), "");
    EXPECT_TRUE(quests->IsCanClaimQuest());
    StepSeconds(4.0);  // the video's countdown; closing it is not what is looked at here

    Singleton<BattleController>::instance()->LoadScene("scn_Battle");
    ASSERT_TRUE(StepUntil([this] { return engine().scenes().ActiveScene() == "scn_Battle"; }, 5.0));
    EXPECT_EQ(Singleton<QuestController>::instance(), quests);
    EXPECT_TRUE(models().questListModel->CounterSource());
    AdsManager::onShowRewardVideo.Invoke();
    EXPECT_EQ(WatchAdsCounters(), std::vector<int>(watchAdsQuests, 2));
}

}  // namespace
}  // namespace Zorvale::testing
