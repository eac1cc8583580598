// QuestController: counting through the battle, ads and training notifications, the derived quest types,
// claims, the records written, and the subscriptions that live exactly as long as the controller.
// Quest table of the fixture (file order): 3 Feed 10, 1 PetLevel 2, 2 WatchAds 4, 7 PlayBattle 2,
// 5 WinBattle 3, 4 Roll12 1, 6 Feed 30; each pays 5 credits, quest 6 pays 10.
#include "game/progression/QuestController.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>

#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/shell/AdsManager.h"
#include "game/training/PetController.h"
#include "tests/game/progression/ControllersFixture.h"

namespace Zorvale::testing {
namespace {

using KLOFramework::Singleton;

// Raises the battle, ads and training notifications by hand and checks what a quest controller
// makes of them in the quest list model, the stored records and the credits. SetUp boots the
// models first, then adds the controller and steps a frame, because it subscribes in its start
// hook. Counted types keep their number in the QuestModel, while PetLevel and WinBattle are worked
// out from the pet and stage models when asked. The second fixture leaves the controller out of
// SetUp, so its tests can watch the subscriptions come and go.
class QuestControllerTest : public ControllersFixture {
protected:
    void SetUp() override {
        ControllersFixture::SetUp();
        Boot();
        quests = Make<QuestController>("QuestController");
        Step();  // start hook: the notifications are heard from here on
    }

    // Dereferences the lookup unchecked, so the id must be in the fixture's table; the test of an
    // unknown id asks the controller instead.
    QuestModel& Quest(int id) { return *models().questListModel->GetQuest(id); }
    // Keyed by id, so comparisons do not depend on the table's file order of 3, 1, 2, 7, 5, 4, 6.
    std::map<int, int> Counters() {
        std::map<int, int> counters;
        for (const auto& quest : models().questListModel->QuestList()) counters[quest->Id()] = quest->Counter();
        return counters;
    }
    // The bound is inclusive and stage ids start at 1. Calling it again with a higher bound marks
    // the earlier stages again, which changes nothing for them.
    void WinStages(int upTo) {
        for (int id = 1; id <= upTo; ++id) models().stageListModel->GetStage(id)->SetIsWin(true);
    }

    QuestController* quests = nullptr;
};

TEST_F(QuestControllerTest, EachNotificationCountsItsOpenQuestsAndWritesTheList) {
    Pet* pet = MakePet(false);
    Pet* enemy = MakePet(true);
    ASSERT_TRUE(enemy->IsEnemy());
    struct Case {
        const char* what;
        std::function<void()> raise;
        std::map<int, int> counters;  // every quest after the event, cumulative
    };
    const std::vector<Case> cases = {
        {"battle loaded", [] { BattleController::onMapLoaded.Invoke(); },
         {{3, 0}, {1, 0}, {2, 0}, {7, 1}, {5, 0}, {4, 0}, {6, 0}}},
        {"rewarded video", [] { AdsManager::onShowRewardVideo.Invoke(); },
         {{3, 0}, {1, 0}, {2, 1}, {7, 1}, {5, 0}, {4, 0}, {6, 0}}},
        // Both Feed quests count the same meal.
        {"pet ate", [pet] { PetController::onPetEat.Invoke(*pet); },
         {{3, 1}, {1, 0}, {2, 1}, {7, 1}, {5, 0}, {4, 0}, {6, 1}}},
        {"own twelve", [pet] { BattleController::onPetRoll12.Invoke(*pet); },
         {{3, 1}, {1, 0}, {2, 1}, {7, 1}, {5, 0}, {4, 1}, {6, 1}}},
        // The enemy's twelve counts nothing.
        {"enemy twelve", [enemy] { BattleController::onPetRoll12.Invoke(*enemy); },
         {{3, 1}, {1, 0}, {2, 1}, {7, 1}, {5, 0}, {4, 1}, {6, 1}}},
    };
    // The cases share one controller and build on each other, so moving or inserting one shifts
    // the expected counters of those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.raise();
        EXPECT_EQ(Counters(), c.counters);
        // The record must match the model for every quest, not just the one that counted: after
        // the meal quest 3 reads "1/open" and quest 5 still "0/open".
        for (const auto& [id, counter] : c.counters) EXPECT_EQ(StoredQuest(id), std::to_string(counter) + "/open");
    }
}

TEST_F(QuestControllerTest, OverTheTargetItKeepsCountingUntilClaimedThenPaysExactlyOnce) {
    Pet* pet = MakePet(false);
    for (int i = 0; i < 3; ++i) BattleController::onPetRoll12.Invoke(*pet);
    EXPECT_EQ(Quest(4).Counter(), 3);  // target 1, not capped
    // The counter runs past the target but the progress does not: 3 of 1 still reads as a full
    // bar.
    EXPECT_FLOAT_EQ(Quest(4).Progress(), 1.f);
    EXPECT_TRUE(quests->IsCanClaim(4));
    EXPECT_TRUE(quests->IsCanClaimQuest());

    // Listening starts after the three rolls, so the log holds the claim's events alone. Their
    // order is part of the check: the credits are paid before the quest is marked claimed.
    EventLog events;
    events.Listen(game(), QuestModel::dataChangedEvent);
    events.Listen(game(), CurrencyModel::dataChangedEvent);
    quests->ClaimQuest(Quest(4));
    EXPECT_THAT(events.entries,
                ::testing::ElementsAre("CurrencyModel.dataChanged:FoodCreate", "QuestModel.dataChanged:IsClaim"));
    // The 60 credits of a fresh model plus the 5 this quest pays.
    EXPECT_EQ(models().currencyModel->FoodCreate(), 65);
    EXPECT_TRUE(Quest(4).IsClaim());
    EXPECT_EQ(StoredQuest(4), "3/claimed");
    EXPECT_EQ(RecordJson("KLO_MVC_CURRENCYMODEL")["_foodCreate"], 65);
    // Quest 4 was the only one at its target, so claiming it leaves nothing else to claim.
    EXPECT_FALSE(quests->IsCanClaimQuest());

    // Claimed: no more counting, and a second claim pays nothing.
    BattleController::onPetRoll12.Invoke(*pet);
    EXPECT_EQ(Quest(4).Counter(), 3);
    quests->ClaimQuest(Quest(4));
    EXPECT_EQ(models().currencyModel->FoodCreate(), 65);
    EXPECT_EQ(RecordJson("KLO_MVC_CURRENCYMODEL")["_foodCreate"], 65);
}

TEST_F(QuestControllerTest, AQuestBelowItsTargetCannotBeClaimedAndPaysNothing) {
    AdsManager::onShowRewardVideo.Invoke();
    AdsManager::onShowRewardVideo.Invoke();
    AdsManager::onShowRewardVideo.Invoke();
    EXPECT_FALSE(quests->IsCanClaim(2));  // 3 of 4
    quests->ClaimQuest(Quest(2));
    EXPECT_FALSE(Quest(2).IsClaim());
    EXPECT_EQ(models().currencyModel->FoodCreate(), 60);
    // No record at all shows that the refused claim skipped the write too; an unchanged 60 in the
    // model alone would not prove that.
    EXPECT_EQ(Record("KLO_MVC_CURRENCYMODEL"), "<none>");

    // The fourth video makes it 4 of 4: reaching the target exactly is enough to claim.
    AdsManager::onShowRewardVideo.Invoke();
    EXPECT_TRUE(quests->IsCanClaim(2));
    quests->ClaimQuest(Quest(2));
    EXPECT_EQ(models().currencyModel->FoodCreate(), 65);
}

TEST_F(QuestControllerTest, TypesThatAreNotCountedAreIgnoredAndNothingIsWritten) {
    for (QuestType type : {QuestType::PetLevel, QuestType::WinBattle, QuestType::Undefined}) {
        // An amount of 5 would pass the targets of quest 1 (2) and quest 5 (3), so a type counted
        // by mistake would show clearly in the checks below.
        quests->Counter(type, 5);
        EXPECT_EQ(Record("KLO_MVC_QUESTLISTMODEL"), "<none>") << static_cast<int>(type);
    }
    EXPECT_EQ(Quest(1).Counter(), 0);
    EXPECT_EQ(Quest(5).Counter(), 0);
}

TEST_F(QuestControllerTest, ACountableTypeWritesTheListEvenWhenEveryQuestOfItIsClaimed) {
    Quest(4).SetIsClaim(true);
    Quest(3).SetCounter(9);  // an unwritten change that the write must carry
    // The write depends on the type being countable, not on a counter having moved. The whole list
    // is saved together, which is how quest 3's pending 9 reaches the store through a Roll12 call.
    quests->Counter(QuestType::Roll12, 1);
    EXPECT_EQ(Quest(4).Counter(), 0);
    EXPECT_EQ(StoredQuest(4), "0/claimed");
    EXPECT_EQ(StoredQuest(3), "9/open");
}

TEST_F(QuestControllerTest, WinBattleFollowsTheFocusStageAndCountsEveryStageWhenAllAreWon) {
    EXPECT_EQ(quests->GetCounter(5), 0);
    WinStages(2);
    EXPECT_EQ(quests->GetCounter(5), 2);
    EXPECT_FALSE(quests->IsCanClaim(5));
    WinStages(3);  // the focus stage is stage 4
    EXPECT_EQ(quests->GetCounter(5), 3);
    EXPECT_TRUE(quests->IsCanClaim(5));
    // Every stage won: no focus stage, and the progress is the number of stages won.
    WinStages(kStageRows);
    // Makes sure the next query really takes the path without a focus stage, where there is no
    // stage to derive the number from.
    ASSERT_EQ(models().stageListModel->FocusStage(), nullptr);
    EXPECT_EQ(quests->GetCounter(5), kStageRows);
    EXPECT_TRUE(quests->IsCanClaim(5));
    EXPECT_EQ(Quest(5).Counter(), 0);  // derived, never stored
}

TEST_F(QuestControllerTest, PetLevelFollowsTheCurrentPetsHpLevelOnly) {
    EXPECT_EQ(quests->GetCounter(1), 0);  // no pet yet
    auto pet = std::make_shared<PetModel>("Pet2", 0);
    models().petListModel->AddPet(pet);
    // Attack and armor go far above the target of 2, so a rule reading either of them would answer
    // 9 instead of the health level's 1.
    pet->SetLvAttack(9);
    pet->SetLvArmor(9);
    EXPECT_EQ(quests->GetCounter(1), 1);
    EXPECT_FALSE(quests->IsCanClaim(1));
    pet->SetLvHp(2);
    EXPECT_EQ(quests->GetCounter(1), 2);
    EXPECT_TRUE(quests->IsCanClaim(1));
    EXPECT_TRUE(quests->IsCanClaimQuest());
}

TEST_F(QuestControllerTest, QuestProgressUsesTheControllersRuleOnlyWhileItExists) {
    WinStages(2);
    // Two stages won against a target of 3, although the quest's own counter is still 0: the model
    // gets the 2 from the controller's rule.
    EXPECT_FLOAT_EQ(Quest(5).Progress(), 2.f / 3.f);
    Destroy(quests);
    EXPECT_FALSE(models().questListModel->CounterSource());
    EXPECT_FLOAT_EQ(Quest(5).Progress(), 0.f);  // the stored counter
}

TEST_F(QuestControllerTest, AnUnknownQuestIsLoggedAndHasNoProgress) {
    engine::LogCapture capture;
    EXPECT_EQ(quests->GetCounter(99), 0);
    EXPECT_TRUE(capture.ContainsError("Quest 99 has no row in the quest table"));
    EXPECT_FALSE(quests->IsCanClaim(99));
}

class QuestControllerLifeTest : public ControllersFixture {
protected:
    void SetUp() override {
        ControllersFixture::SetUp();
        Boot();
    }
    struct Counts {
        size_t mapLoaded, roll12, ads, eat;
        bool operator==(const Counts&) const = default;
    };
    // The notifications are static and outlive a single controller, so tests compare against a
    // count taken beforehand instead of expecting absolute numbers.
    static Counts Listeners() {
        return {BattleController::onMapLoaded.ListenerCount(), BattleController::onPetRoll12.ListenerCount(),
                AdsManager::onShowRewardVideo.Count(), PetController::onPetEat.ListenerCount()};
    }
    // One round adds 5 to the total when a single controller listens: one each for the battle, the
    // roll and the video, and two for the meal.
    void RaiseAll(Pet& pet) {
        BattleController::onMapLoaded.Invoke();
        BattleController::onPetRoll12.Invoke(pet);
        AdsManager::onShowRewardVideo.Invoke();
        PetController::onPetEat.Invoke(pet);
    }
    int TotalCount() {
        int total = 0;
        for (const auto& quest : models().questListModel->QuestList()) total += quest->Counter();
        return total;
    }
};

TEST_F(QuestControllerLifeTest, HearsTheNotificationsFromItsStartHookToItsDestroyHookOnly) {
    const Counts before = Listeners();
    Pet* pet = MakePet(false);
    auto* quests = Make<QuestController>("QuestController");
    EXPECT_EQ(Singleton<QuestController>::instance(), quests);
    EXPECT_TRUE(models().questListModel->CounterSource());
    // Created but not started: nothing is heard yet.
    RaiseAll(*pet);
    EXPECT_EQ(TotalCount(), 0);

    Step();
    ASSERT_TRUE(quests->IsSubscribed());
    EXPECT_EQ(Listeners(), (Counts{before.mapLoaded + 1, before.roll12 + 1, before.ads + 1, before.eat + 1}));
    RaiseAll(*pet);
    EXPECT_EQ(TotalCount(), 5);  // PlayBattle, Roll12, WatchAds, and two Feed quests

    Destroy(quests);
    EXPECT_EQ(Listeners(), before);
    EXPECT_EQ(Singleton<QuestController>::instance(), nullptr);
    EXPECT_FALSE(models().questListModel->CounterSource());
    // Taken after the destroy, so the comparison below catches a write by a leftover listener even
    // if the counters stay the same.
    const std::string written = Record("KLO_MVC_QUESTLISTMODEL");
    RaiseAll(*pet);
    EXPECT_EQ(TotalCount(), 5);
    EXPECT_EQ(Record("KLO_MVC_QUESTLISTMODEL"), written);
}

TEST_F(QuestControllerLifeTest, AnOldControllersLateDestroyLeavesTheNewOnesRuleAndInstance) {
    auto* old = Make<QuestController>("old");
    engine::LogCapture capture;  // the replaced single instance is logged
    // Both controllers exist before the first step, so the fresh one has already taken over the
    // instance and the rule when the old one is destroyed. The destroy hook may therefore clear
    // only what still belongs to its own controller.
    auto* fresh = Make<QuestController>("fresh");
    Step();
    Destroy(old);
    EXPECT_EQ(Singleton<QuestController>::instance(), fresh);
    ASSERT_TRUE(models().questListModel->CounterSource());
    models().stageListModel->GetStage(1)->SetIsWin(true);
    // Calling the rule directly for quest 5 proves that it still answers, with 1 for the one stage
    // won, and is not merely set.
    EXPECT_EQ(models().questListModel->CounterSource()(5), 1);
    Pet* pet = MakePet(false);
    RaiseAll(*pet);
    // With the old controller still subscribed, the same round would have made 10.
    EXPECT_EQ(TotalCount(), 5);  // the new one alone counts
}

}  // namespace
}  // namespace Zorvale::testing
