// Ads in the running game: the start scene's ads manager is reached through the game, the "ads" step
// changes it, and a rewarded video opens as the Ads popup over the training scene.
#include <gmock/gmock.h>

#include "game/shell/AdsManager.h"
#include "game/shell/AnalyticController.h"
#include "game/shell/PopupManager.h"
#include "tests/game/GameFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;
using AdsType = AdsManager::AdsType;

// Runs the whole game from boot to the training scene and uses the ads manager the game itself
// holds. A rewarded request opens the Ads popup through the game's popup manager, simulated time
// passes, and a tap ends it and sets off the callback. The watched notice is a static event shared
// by all tests in the process, so teardown has to clear its listeners.
class AdsInGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        BootToTraining();
    }
    void TearDown() override {
        // The listener added in the rewarded video test captures a local journal by reference, so
        // it must not stay registered once that test body has returned.
        AdsManager::onShowRewardVideo.RemoveAllListeners();
        GameFixture::TearDown();
    }
};

TEST_F(AdsInGame, TheStartSceneManagersOutliveTheSwitchToTraining) {
    ASSERT_EQ(engine().scenes().ActiveScene(), "scn_Game");
    ASSERT_NE(game()->adsManager(), nullptr);
    EXPECT_NE(KLOFramework::Singleton<AnalyticController>::instance(), nullptr);
    EXPECT_TRUE(game()->adsManager()->IsAdsReady(AdsType::Reward));
}

TEST_F(AdsInGame, ScriptStepSetsWhatTheNextRequestDoes) {
    ASSERT_EQ(RunScript("ads none").exitCode, 0);
    EXPECT_FALSE(game()->adsManager()->IsAdsReady(AdsType::Reward));
    ASSERT_EQ(RunScript("ads ready").exitCode, 0);
    EXPECT_TRUE(game()->adsManager()->IsAdsReady(AdsType::Reward));
}

TEST_F(AdsInGame, RewardedVideoPlaysAsTheAdsPopupAndReportsWhenClosed) {
    std::vector<std::string> journal;
    AdsManager::onShowRewardVideo.AddListener([&journal] { journal.push_back("watched"); });
    ASSERT_TRUE(game()->adsManager()->ShowAds(AdsType::Reward, [&journal](bool rewarded) {
        journal.push_back(rewarded ? "true" : "false");
    }));
    EXPECT_TRUE(game()->popupManager()->IsShowing(PopupType::Ads));
    // The first wait gets past the countdown so that btnClose can be tapped; the second lets the
    // close tween finish, after which the popup no longer counts as showing.
    StepSeconds(3.1);
    ASSERT_TRUE(Tap("btnClose"));
    StepSeconds(0.3);
    EXPECT_THAT(journal, ElementsAre("watched", "true"));
    EXPECT_FALSE(game()->popupManager()->IsShowing(PopupType::Ads));
}

}  // namespace
}  // namespace Zorvale::testing
