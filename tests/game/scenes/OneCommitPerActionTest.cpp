// One player action, one store commit: each action of the running game (board moves, purchase, feeding,
// quest claim, factory upgrade, stage and ad rewards) is saved in a single transaction, and every state it
// commits is one a restart could take up: no doubled board slot, no item without its credit, no paid
// reward without its record.
#include <gmock/gmock.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/Singleton.h"
#include "game/data/ConfigManager.h"
#include "game/data/StageConfig.h"
#include "game/models/GuideStep.h"
#include "game/models/ModelManager.h"
#include "game/progression/popups/PopupWinView.h"
#include "game/shell/AdsManager.h"
#include "game/shell/PopupManager.h"
#include "tests/game/CommitWatch.h"
#include "tests/game/training/BoardFixture.h"

namespace Zorvale::testing {
namespace {

class OneCommitPerActionTest;

struct ActionCase {
    const char* name;
    std::vector<SeedFood> board;
    // Brings the game to the moment before the action; nothing it commits is counted.
    std::function<void(OneCommitPerActionTest&)> prepare;
    // The action, stepped until it has settled. It may Mark() the watch where the action proper begins
    // (a doubled stage reward starts when the watched video closes, which is committed on its own).
    std::function<void(OneCommitPerActionTest&, CommitWatch&)> act;
    int commits;
    // Only the board and the credits change: no committed state may hold an item not yet paid for.
    bool boardOnly = false;
    // A first start: no pet, an empty board, the pet-choice popup open (board is ignored).
    bool newPlayer = false;
};

void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

class OneCommitPerActionTest : public BoardFixture, public ::testing::WithParamInterface<ActionCase> {
public:
    void TearDown() override {
        AdsManager::onShowRewardVideo.RemoveAllListeners();
        BoardFixture::TearDown();
    }

    using BoardFixture::board;
    using BoardFixture::Drag;
    using BoardFixture::Step;
    using BoardFixture::StepSeconds;
    using BoardFixture::Tap;
    using BoardFixture::models;
    using BoardFixture::kFeedSeconds;

    // The first pet, chosen on its card and confirmed.
    void ChoosePet() {
        ASSERT_TRUE(Tap("card@Pet1"));
        StepSeconds(0.3);
        ASSERT_TRUE(Tap("btnConfirm"));
        StepSeconds(1.5);
    }
    PopupManager* popups() const { return KLOFramework::Singleton<PopupManager>::instance(); }
    void Open(PopupType type) {
        popups()->ShowPopup(type);
        StepSeconds(0.4);
    }
    // The desktop video plays to its end and the player closes it: its count and its reward are one commit.
    void WatchAd() {
        ASSERT_TRUE(Tap("btnWatchAds"));
        ASSERT_TRUE(popups()->IsShowing(PopupType::Ads));
        StepSeconds(3.1);
        ASSERT_TRUE(Tap("btnClose"));
        Step();
    }
    PopupWinView* OpenWin(int mapId) {
        const StageConfigItem row = *KLOFramework::Singleton<ConfigManager>::instance()->stageConfig->GetConfig(mapId);
        engine::GameObject* go = popups()->ShowPopup(PopupType::Win, [&](engine::GameObject& popup) {
            if (auto* win = popup.GetComponent<PopupWinView>()) win->Set(row);
        });
        Step();
        PopupWinView* win = go ? go->GetComponent<PopupWinView>() : nullptr;
        // Through the stars and the reveal until both claims take taps.
        StepUntil([win] { return win && win->btnClaim->gameObject().ActiveInHierarchy() && win->cvgButton->BlocksRaycasts() &&
                                 win->cvgButton->Alpha() == 1.f; },
                  8.0);
        return win;
    }
    void Claim(PopupWinView* win) { StepUntil([win] { return win->IsPaid(); }, 5.0); }
};

// A committed state of a board-only action: never more credits and items together than before it.
std::string Consistent(const engine::PreferenceStore& s, int creditsAndItems) {
    const int credits = static_cast<int>(CommitWatch::Field(s, "KLO_MVC_CURRENCYMODEL", "_foodCreate"));
    const int items = static_cast<int>(CommitWatch::Board(s).size());
    if (credits + items > creditsAndItems) return "an item was committed before its credit was spent";
    return "";
}

TEST_P(OneCommitPerActionTest, IsOneCommitOfAConsistentState) {
    const ActionCase& c = GetParam();
    if (c.newPlayer) {
        BootToTraining();
        StepSeconds(2.0);
    } else {
        BootWith(c.board);
    }
    if (c.prepare) c.prepare(*this);
    // Whatever the prepared game holds is on disk before the action, so the action's commits are its own.
    models().WriteAll();
    const int creditsAndItems =
        models().currencyModel->FoodCreate() + static_cast<int>(models().foodListModel->FoodList().size());
    CommitWatch watch(store());
    if (c.boardOnly)
        watch.rule = [creditsAndItems](const engine::PreferenceStore& s) { return Consistent(s, creditsAndItems); };
    c.act(*this, watch);
    EXPECT_EQ(watch.Commits(), c.commits);
    EXPECT_THAT(watch.faults(), ::testing::IsEmpty()) << watch.Report();
    // What the game holds now is what is on disk: nothing of the action waits for a later save.
    for (const auto& model : models().models())
        EXPECT_EQ(store().GetString(ModelManager::GetKey(*model), ""), model->GetDataJson())
            << ModelManager::GetKey(*model);
}

using T = OneCommitPerActionTest;

INSTANTIATE_TEST_SUITE_P(
    Actions, OneCommitPerActionTest,
    ::testing::Values(
        ActionCase{"Buy", {{1, 3}}, nullptr,
                   [](T& t, CommitWatch&) {
                       ASSERT_TRUE(t.Tap("btnCreateFood"));
                       t.StepSeconds(0.4);
                   },
                   1, true},
        ActionCase{"Move", {{1, 0}}, nullptr,
                   [](T& t, CommitWatch&) {
                       ASSERT_TRUE(t.Drag("food@0", "slot@6", 0.2));
                       t.StepSeconds(0.3);
                   },
                   1, true},
        ActionCase{"DropBackOnItsOwnSlot", {{1, 0}}, nullptr,
                   [](T& t, CommitWatch&) {
                       ASSERT_TRUE(t.Drag("food@0", "slot@0", 0.2));
                       t.StepSeconds(0.3);
                   },
                   0, true},
        ActionCase{"Swap", {{1, 0}, {2, 1}}, nullptr,
                   [](T& t, CommitWatch&) {
                       ASSERT_TRUE(t.Drag("food@0", "slot@1", 0.2));
                       t.StepSeconds(0.3);
                   },
                   1, true},
        ActionCase{"Merge", {{2, 0}, {2, 1}}, nullptr,
                   [](T& t, CommitWatch&) {
                       ASSERT_TRUE(t.Drag("food@0", "slot@1", 0.2));
                       t.StepSeconds(0.3);
                   },
                   1, true},
        ActionCase{"Feed", {{1, 0}}, nullptr,
                   [](T& t, CommitWatch&) {
                       ASSERT_TRUE(t.Drag("food@0", "hpSlot", 0.2));
                       t.StepSeconds(T::kFeedSeconds);
                   },
                   1, true},
        ActionCase{"AutomaticMergeOfOnePair", {{1, 0}, {1, 4}},
                   [](T& t) { t.models().userModel->BeginAutoMerge(); },
                   [](T& t, CommitWatch&) {
                       // The five minutes started earlier; the items settle and merge.
                       t.board()->AutoMerge();
                       t.StepSeconds(0.8);
                   },
                   1, true},
        ActionCase{"QuestClaim", {{1, 0}},
                   [](T& t) { t.models().questListModel->GetQuest(8)->SetCounter(5); },
                   [](T& t, CommitWatch&) {
                       t.Open(PopupType::Quest);
                       ASSERT_TRUE(t.Tap("btnClaim"));
                       t.StepSeconds(0.5);
                   },
                   1},
        ActionCase{"FactoryUpgrade", {{1, 0}},
                   [](T& t) { t.models().factoryModel->SetPieces(100000); },
                   [](T& t, CommitWatch&) {
                       t.Open(PopupType::Factory);
                       ASSERT_TRUE(t.Tap("btnUpgrade"));
                       t.StepSeconds(0.5);
                   },
                   1},
        ActionCase{"StageReward", {{1, 0}}, nullptr,
                   [](T& t, CommitWatch&) {
                       PopupWinView* win = t.OpenWin(1);
                       ASSERT_NE(win, nullptr);
                       ASSERT_TRUE(t.Tap("btnClaim"));
                       t.Claim(win);
                       ASSERT_TRUE(win->IsPaid());
                   },
                   1},
        ActionCase{"DoubledStageReward", {{1, 0}}, nullptr,
                   [](T& t, CommitWatch& watch) {
                       PopupWinView* win = t.OpenWin(1);
                       ASSERT_NE(win, nullptr);
                       ASSERT_TRUE(t.Tap("btnClaimX2"));
                       ASSERT_TRUE(t.popups()->IsShowing(PopupType::Ads));
                       t.StepSeconds(3.1);
                       ASSERT_TRUE(t.Tap("btnClose"));
                       // The watched video's quest count is in, then the claim proper runs.
                       watch.Mark();
                       t.Claim(win);
                       ASSERT_TRUE(win->IsPaid());
                   },
                   1},
        ActionCase{"CreditsForAnAd", {{1, 0}}, nullptr,
                   [](T& t, CommitWatch&) {
                       t.Open(PopupType::BuyFood);
                       t.WatchAd();
                   },
                   1},
        ActionCase{"FreeAutomaticMerge", {{1, 0}, {2, 1}}, nullptr,
                   [](T& t, CommitWatch&) {
                       t.Open(PopupType::AutoMerge);
                       ASSERT_TRUE(t.Tap("btnWatchFree"));
                       t.StepSeconds(0.5);
                   },
                   1},
        // The guide's steps are saved with the action that makes them.
        ActionCase{"ChooseTheFirstPet", {}, nullptr, [](T& t, CommitWatch&) { t.ChoosePet(); }, 1, false, true},
        ActionCase{"TheGuidedFirstBuy", {}, [](T& t) { t.ChoosePet(); },
                   [](T& t, CommitWatch&) {
                       ASSERT_EQ(t.models().userModel->Guide(), GuideStep::BuyFood);
                       ASSERT_TRUE(t.Tap("btnCreateFood"));
                       t.StepSeconds(0.4);
                       ASSERT_EQ(t.models().userModel->Guide(), GuideStep::Merge);
                   },
                   1, true, true},
        ActionCase{"AutomaticMergeForAnAd", {{1, 0}, {2, 1}},
                   [](T& t) { t.models().userModel->SetIsGetFreeAutoMerge(true); },
                   [](T& t, CommitWatch&) {
                       t.Open(PopupType::AutoMerge);
                       t.WatchAd();
                   },
                   1}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Zorvale::testing
