// The lose popup in the running game: it opens silently with the scale pattern; either button clicks,
// shows an interstitial only below the day's 40 ads and on the user model's ad turn, counts every tap
// below the limit, and then goes home or retries the stage, once.
#include "game/progression/popups/PopupLoseView.h"

#include <gmock/gmock.h>

#include "engine/core/Engine.h"
#include "game/battle/BattleController.h"
#include "game/models/UserModel.h"
#include "game/progression/popups/PopupTransition.h"
#include "tests/game/progression/popups/ResultPopupsFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PopupLoseViewTest : public ResultPopupsFixture {
protected:
    void SetUp() override {
        ResultPopupsFixture::SetUp();
        BattleController::onMapLoaded.AddListener([this] { ++mapLoads; });
    }
    void TearDown() override {
        BattleController::onMapLoaded.RemoveAllListeners();
        ResultPopupsFixture::TearDown();
    }

    BattleController& battle() { return *KLOFramework::Singleton<BattleController>::instance(); }
    UserModel& user() { return *models().userModel; }
    // Steps until no scene is loading and no popup is left.
    bool Settled() {
        return StepUntil([this] { return !engine().scenes().IsLoading() && !popups()->IsAnyPopup(); }, 5.0);
    }

    int mapLoads = 0;
};

TEST_F(PopupLoseViewTest, OpensSilentlyWithTheScalePatternAndClosesWithItsSound) {
    PopupLoseView* lose = OpenLose();
    ASSERT_NE(lose, nullptr);
    EXPECT_LT(lose->content->transform().LocalScale().x, 1.f);
    StepSeconds(PopupTransition::kSeconds + 0.05);
    EXPECT_FLOAT_EQ(lose->content->transform().LocalScale().x, 1.f);
    EXPECT_THAT(TakeSounds(), IsEmpty());
    popups()->CloseAllPopup();
    EXPECT_TRUE(lose->IsClosing());
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/PopupClose"));
    StepSeconds(PopupTransition::kSeconds + 0.05);
    EXPECT_FALSE(popups()->IsShowing(PopupType::Lose));
}

TEST_F(PopupLoseViewTest, APopupClosedBeforeItsFirstFrameStillGoes) {
    ASSERT_NE(popups()->ShowPopup(PopupType::Lose), nullptr);
    popups()->CloseAllPopup();
    StepSeconds(PopupTransition::kSeconds + 0.1);
    EXPECT_FALSE(popups()->IsShowing(PopupType::Lose));
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/PopupClose"));
}

TEST_F(PopupLoseViewTest, AnInterstitialOnlyBelowTheDailyLimitOnTheAdTurnAndEveryTapBelowTheLimitCounts) {
    HeldAds& ads = HoldAds();
    struct Case {
        int adsAmount;
        bool ad;
        int after;
    };
    // The user model's turn is every fourth count (0, 4, 8, ...).
    const Case cases[] = {{0, true, 1}, {1, false, 2}, {3, false, 4}, {4, true, 5}, {36, true, 37},
                          {39, false, 40}, {40, false, 40}, {44, false, 44}, {57, false, 57}};
    for (const Case& c : cases) {
        for (const char* button : {"btnClose", "btnRetry"}) {
            SCOPED_TRACE(::testing::Message() << c.adsAmount << " ads, " << button);
            user().SetAdsAmount(c.adsAmount);
            const int shown = ads.interstitials;
            ASSERT_NE(OpenLose(), nullptr);
            StepSeconds(0.3);
            TakeSounds();
            const std::string stored = store().GetString("KLO_MVC_USERMODEL");
            ASSERT_TRUE(Tap(button));
            EXPECT_EQ(ads.interstitials - shown, c.ad ? 1 : 0);
            EXPECT_EQ(user().AdsAmount(), c.after);
            // A count is written at once; at the limit nothing is.
            EXPECT_EQ(store().GetString("KLO_MVC_USERMODEL"), c.after != c.adsAmount ? user().GetDataJson() : stored);
            // The click comes first, then the popup closes on its way out.
            EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click", "effect Audio/PopupClose"));
            ASSERT_TRUE(Settled());
        }
    }
}

TEST_F(PopupLoseViewTest, HomeGoesBackToTrainingAndRetryReloadsTheSameStageEachOnceHoweverOftenTapped) {
    battle().StartMap(3);
    ASSERT_TRUE(StepUntil([this] { return mapLoads == 1 && !popups()->IsAnyPopup(); }, 5.0));
    ASSERT_EQ(engine().scenes().ActiveScene(), "scn_Battle");
    user().SetAdsAmount(1);

    // Retry: the same stage on a freshly loaded battle scene.
    PopupLoseView* lose = OpenLose();
    ASSERT_NE(lose, nullptr);
    ASSERT_TRUE(Tap("btnRetry"));
    EXPECT_TRUE(lose->IsClosing());
    Tap("btnRetry");
    Tap("btnClose");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(mapLoads, 2);
    EXPECT_EQ(engine().scenes().ActiveScene(), "scn_Battle");
    ASSERT_NE(battle().CfgStage(), nullptr);
    EXPECT_EQ(battle().CfgStage()->mapId, 3);
    EXPECT_EQ(user().AdsAmount(), 2);

    // Home: the battle's pets are forgotten and training comes back.
    ASSERT_FALSE(battle().Pets().empty());
    lose = OpenLose();
    ASSERT_NE(lose, nullptr);
    ASSERT_TRUE(Tap("btnClose"));
    EXPECT_TRUE(battle().Pets().empty());
    Tap("btnClose");
    Tap("btnRetry");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(engine().scenes().ActiveScene(), "scn_Game");
    EXPECT_EQ(mapLoads, 2);
    EXPECT_EQ(user().AdsAmount(), 3);
}

}  // namespace
}  // namespace Zorvale::testing
