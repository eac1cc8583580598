// Progress, user, settings and reward models: the focus stage, quest progress and its ordering, the daily
// ad counter and the timed merge against the local clock, and the reward line that announces every set.
#include "game/models/QuestListModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "game/models/RewardModel.h"
#include "game/models/SettingModel.h"
#include "game/models/StageListModel.h"
#include "game/models/UserModel.h"
#include "tests/game/models/ModelsFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Exercises the stage, quest, user, settings and reward models in a booted game and checks their
// events, answers and stored records. Time-dependent answers come from one global clock that the
// tests set, so a test can move time under a model that already exists. Tests of damaged or
// future-dated records fill the store first, open a log capture and then boot again, since the
// repairs happen while loading. After that boot they take the models from models() anew.
class ProgressModelsTest : public ModelsFixture {
protected:
    void SetUp() override {
        ModelsFixture::SetUp();
        Boot();
        // The loop runs over the addresses of the static event members, which share one type. It
        // comes after Boot, so events from loading stay out of the entries. A new model type needs
        // its event added here, or its announcements go unseen.
        for (const auto* type : {&StageModel::dataChangedEvent, &StageListModel::dataChangedEvent,
                                 &QuestModel::dataChangedEvent, &QuestListModel::dataChangedEvent,
                                 &UserModel::dataChangedEvent, &SettingModel::dataChangedEvent,
                                 &RewardModel::dataChangedEvent})
            events.Listen(game(), *type);
    }
    // Changes the global clock, not a copy held by one model. Models built earlier see the new
    // time at their next question, and later calls in the same test go on from it.
    static void SetNow(const engine::DateTime& now) { engine::LocalClock::Global().Set(now); }
    // Keeps the order of the quests it is given, so comparing the ids checks the sorting as well
    // as the selection.
    std::vector<int> Ids(const std::vector<QuestModel*>& quests) const {
        std::vector<int> ids;
        for (const QuestModel* q : quests) ids.push_back(q->Id());
        return ids;
    }
    EventLog events;
};

TEST_F(ProgressModelsTest, FocusStageIsTheFirstStageNotWonAndNoneWhenAllAreWon) {
    StageListModel& stages = *models().stageListModel;
    stages.GetStage(1)->SetIsWin(true);
    // The repeated win must be silent. Together with stage 3 that leaves two entries, not three.
    stages.GetStage(1)->SetIsWin(true);
    stages.GetStage(3)->SetIsWin(true);
    EXPECT_THAT(events.entries, ElementsAre("StageModel.dataChanged:IsWin", "StageModel.dataChanged:IsWin"));
    // Stage 3 is won while 2 is not, so the focus stays on the gap at 2. It is the first stage not
    // won, not the one after the last win, and it differs from the win count plus one.
    EXPECT_EQ(stages.FocusStage()->Id(), 2);
    EXPECT_EQ(stages.WinCount(), 2);
    EXPECT_EQ(stages.GetStage(13), nullptr);
    for (const auto& stage : stages.StageList()) stage->SetIsWin(true);
    // Once the last stage is won there is no focus stage, so callers have to handle null.
    EXPECT_EQ(stages.FocusStage(), nullptr);
    EXPECT_EQ(stages.WinCount(), kStageRows);
}

TEST_F(ProgressModelsTest, QuestSettersAnnounceOnlyChanges) {
    // A new quest has counter 0 and is not claimed, so the first three setters below repeat
    // existing values and must stay silent. The next three change each property once.
    QuestModel quest(9);
    quest.SetApp(&game());
    quest.SetId(9);
    quest.SetCounter(0);
    quest.SetIsClaim(false);
    EXPECT_THAT(events.entries, IsEmpty());
    quest.SetId(10);
    quest.SetCounter(2);
    quest.SetIsClaim(true);
    EXPECT_THAT(events.entries, ElementsAre("QuestModel.dataChanged:Id", "QuestModel.dataChanged:Counter",
                                            "QuestModel.dataChanged:IsClaim"));
}

TEST_F(ProgressModelsTest, ProgressIsTheCountOverTheTargetClampedToOne) {
    QuestListModel& quests = *models().questListModel;
    QuestModel& feed = *quests.GetQuest(3);  // target 10
    EXPECT_FLOAT_EQ(feed.Progress(), 0.f);
    feed.SetCounter(4);
    EXPECT_FLOAT_EQ(feed.Progress(), 0.4f);
    // 25 of 10 would be 2.5, but progress stops at 1. The counter itself is not cut; only the
    // ratio is.
    feed.SetCounter(25);
    EXPECT_FLOAT_EQ(feed.Progress(), 1.f);
}

TEST_F(ProgressModelsTest, ProgressReadsTheCountFromTheCounterSourceWhenOneIsSet) {
    QuestListModel& quests = *models().questListModel;
    // The stored counters of both quests are 0, so a progress above 0 can only come from this map.
    // Quest 5 gives 2 of 3, and quest 1 gives 7 of 2, which is clamped to 1.
    std::map<int, int> derived{{5, 2}, {1, 7}};
    // The function holds the map by reference, so the map has to live as long as the source is
    // set. It is called when progress is asked for, not when it is installed.
    quests.SetCounterSource([&derived](int questId) { return derived[questId]; });
    EXPECT_FLOAT_EQ(quests.GetQuest(5)->Progress(), 2.f / 3.f);  // WinBattle, target 3
    EXPECT_FLOAT_EQ(quests.GetQuest(1)->Progress(), 1.f);        // PetLevel, target 2
    // Removing the source brings back the quest's own counter, which was never set, so the
    // progress of quest 5 falls from 2/3 to 0.
    quests.SetCounterSource(nullptr);
    EXPECT_FLOAT_EQ(quests.GetQuest(5)->Progress(), 0.f);
}

TEST_F(ProgressModelsTest, ProgressOfAQuestWithoutARowIsZeroAndLogged) {
    engine::LogCapture capture;
    // This quest is made by hand with an id outside the quest table, so there is no target to
    // divide by. The answer is 0 with an error, even though the counter is 5.
    QuestModel unknown(42);
    unknown.SetCounter(5);
    EXPECT_FLOAT_EQ(unknown.Progress(), 0.f);
    EXPECT_TRUE(capture.ContainsError("Quest 42 has no row"));
}

TEST_F(ProgressModelsTest, OpenQuestsAreOrderedByProgressAndTiesKeepListOrder) {
    QuestListModel& quests = *models().questListModel;
    // List order 3, 1, 2, 7, 5, 4, 6. Counted quests: 3 (target 10), 2 (4), 7 (2), 6 (30).
    quests.GetQuest(3)->SetCounter(5);   // 0.5
    quests.GetQuest(2)->SetCounter(4);   // 1.0
    quests.GetQuest(7)->SetCounter(1);   // 0.5
    quests.GetQuest(6)->SetCounter(30);  // 1.0, but claimed
    quests.GetQuest(6)->SetIsClaim(true);
    quests.GetQuest(4)->SetIsClaim(true);
    // The open quests in list order are 3 (0.5), 1 (0), 2 (1.0), 7 (0.5) and 5 (0). Sorted by
    // falling progress, 2 comes first, and the equal pairs 3, 7 and 1, 5 keep their list order. An
    // unstable sort could swap them.
    EXPECT_EQ(Ids(quests.GetQuestsClaimed(false)), (std::vector<int>{2, 3, 7, 1, 5}));
    // The claimed quests are sorted the same way: 6 is complete and 4 is at 0, so 6 comes first
    // although it is later in the list.
    EXPECT_EQ(Ids(quests.GetQuestsClaimed(true)), (std::vector<int>{6, 4}));
    // This lookup follows list order, neither the order of the request nor the progress: 3
    // precedes 6 although 6 is further along. The unknown id 99 is left out instead of giving a
    // null entry.
    EXPECT_EQ(Ids(quests.GetQuests({6, 3, 99})), (std::vector<int>{3, 6}));
    EXPECT_TRUE(quests.GetQuests({}).empty());
    EXPECT_EQ(quests.GetQuest(99), nullptr);
}

TEST_F(ProgressModelsTest, AFullScreenAdComesWithEveryFourthChance) {
    UserModel& user = *models().userModel;
    // An ad is due when the amount is a multiple of four. Zero counts as one, so the first chance
    // after a reset shows an ad and the next three do not.
    const std::vector<std::pair<int, bool>> cases{{0, true},  {1, false}, {2, false}, {3, false},
                                                  {4, true},  {5, false}, {8, true},  {40, true}};
    for (const auto& [amount, show] : cases) {
        user.SetAdsAmount(amount);
        EXPECT_EQ(user.IsCanShowAds(), show) << amount;
    }
}

TEST_F(ProgressModelsTest, PreviousDayComparesLocalCalendarDates) {
    UserModel& user = *models().userModel;
    struct Case {
        engine::DateTime lastOnline, now;
        bool previous;
    };
    // The dates decide, not the time between them. Two minutes across midnight count as a previous
    // day, almost a full day within one date does not, and a last visit after now does not either.
    // In the last row 00:00 at +01:00 is still 23:00 on 31 December in UTC, so a comparison of UTC
    // dates would give false.
    const std::vector<Case> cases{
        {engine::DateTime(2026, 12, 22, 23, 59, 0, 0, 120), engine::DateTime(2026, 12, 23, 0, 1, 0, 0, 120), true},
        {engine::DateTime(2026, 12, 23, 0, 1, 0, 0, 120), engine::DateTime(2026, 12, 23, 23, 59, 0, 0, 120), false},
        {engine::DateTime(2026, 12, 24, 0, 0, 0, 0, 120), engine::DateTime(2026, 12, 23, 12, 0, 0, 0, 120), false},
        {engine::DateTime(2025, 12, 31, 12, 0, 0, 0, 0), engine::DateTime(2026, 1, 1, 0, 0, 0, 0, 60), true},
    };
    for (const Case& c : cases) {
        // Both values are set again for each row, because asking IsPreviousDay can itself change a
        // last visit that lies after now.
        user.SetLastOnline(c.lastOnline);
        SetNow(c.now);
        EXPECT_EQ(user.IsPreviousDay(), c.previous) << c.lastOnline.ToIso() << " / " << c.now.ToIso();
    }
}

TEST_F(ProgressModelsTest, ResetStartsTheDayWithoutEventsAndWritesTheRecord) {
    UserModel& user = *models().userModel;
    user.SetAdsAmount(7);
    events.entries.clear();
    const engine::DateTime later(2026, 12, 24, 9, 0, 0, 0, 120);
    SetNow(later);
    // The counter drops from 7 to 0 and the last visit moves to now, both without an event.
    // Anything that shows these values through events does not hear of a reset.
    user.Reset();
    EXPECT_THAT(events.entries, IsEmpty());
    EXPECT_EQ(user.AdsAmount(), 0);
    EXPECT_EQ(user.LastOnline().ToIso(), "2026-12-24T09:00:00+02:00");
    EXPECT_FALSE(user.IsPreviousDay());
    // Nothing in the test calls WriteAll, so Reset has written this itself. The offset of 120
    // minutes appears as +02:00, while the start of a merge that never ran is the minimum date
    // without an offset.
    EXPECT_EQ(Record("KLO_MVC_USERMODEL"),
              R"({"_startAutoMerge":"0001-01-01T00:00:00","_lastOnline":"2026-12-24T09:00:00+02:00",)"
              R"("_adsAmount":0,"_isGetFreeAutoMerge":false,"_guideStep":0})");
}

TEST_F(ProgressModelsTest, IncreaseAdsAmountAnnouncesAndWrites) {
    UserModel& user = *models().userModel;
    user.IncreaseAdsAmount();
    EXPECT_THAT(events.entries, ElementsAre("UserModel.dataChanged:AdsAmount"));
    EXPECT_EQ(user.AdsAmount(), 1);
    // The new count is already in the store right after the call, so closing the game at once does
    // not win back the chance.
    EXPECT_NE(Record("KLO_MVC_USERMODEL").find(R"("_adsAmount":1)"), std::string::npos);
}

TEST_F(ProgressModelsTest, AutoMergeLastsFiveMinutesToTheSecond) {
    UserModel& user = *models().userModel;
    EXPECT_FALSE(user.IsAutoMerge());
    user.BeginAutoMerge();
    EXPECT_THAT(events.entries, ElementsAre("UserModel.dataChanged:StartAutoMerge"));
    EXPECT_EQ(user.StartAutoMerge().ToIso(), Start().ToIso());
    // Unlike Reset and IncreaseAdsAmount, BeginAutoMerge only announces. The start reaches the
    // store with a later write.
    EXPECT_EQ(Record("KLO_MVC_USERMODEL"), "<none>");
    EXPECT_TRUE(user.IsAutoMerge());
    // The end is inclusive: exactly five minutes after the start the merge still runs, and one
    // second later it is over.
    SetNow(Start().AddMinutes(5));
    EXPECT_TRUE(user.IsAutoMerge());
    SetNow(Start().AddMinutes(5).AddSeconds(1));
    EXPECT_FALSE(user.IsAutoMerge());
}

TEST_F(ProgressModelsTest, UserDateSettersCompareOffsetsToo) {
    UserModel& user = *models().userModel;
    const engine::DateTime t(2026, 12, 23, 7, 0, 0, 0, 60);
    user.SetStartAutoMerge(t);
    user.SetStartAutoMerge(t);
    // The clock reading is the same 07:00, but the offset goes from +60 to -60 minutes, so it is
    // another moment, two hours later. It has to count as a change and give the second event.
    user.SetStartAutoMerge(engine::DateTime(2026, 12, 23, 7, 0, 0, 0, -60));
    // False is already the value, so this call adds no entry; only the change to true does.
    user.SetIsGetFreeAutoMerge(false);
    user.SetIsGetFreeAutoMerge(true);
    EXPECT_THAT(events.entries, ElementsAre("UserModel.dataChanged:StartAutoMerge", "UserModel.dataChanged:StartAutoMerge",
                                            "UserModel.dataChanged:IsGetFreeAutoMerge"));
    EXPECT_EQ(user.StartAutoMerge().UtcOffsetMinutes(), -60);
}

// A user record written while the clock was set forward, loaded after it was set back.
std::string UserRecord(const engine::DateTime& lastOnline, const engine::DateTime& startAutoMerge, int adsAmount) {
    std::string record = R"({"_startAutoMerge":")";
    record.append(startAutoMerge.ToIso()).append(R"(","_lastOnline":")").append(lastOnline.ToIso());
    record.append(R"(","_adsAmount":)").append(std::to_string(adsAmount));
    record.append(R"(,"_isGetFreeAutoMerge":true,"_guideStep":8})");
    return record;
}

TEST_F(ProgressModelsTest, ALastOnlineInTheFutureCountsAsNowAndTheNextDayStillResets) {
    const engine::DateTime future(2027, 6, 1, 10, 0, 0, 0, 120);
    // The merge start is the minimum date, so the last visit is the one time in this record that
    // lies after now.
    store().SetString("KLO_MVC_USERMODEL", UserRecord(future, engine::DateTime::MinValue(), 12));
    engine::LogCapture capture;
    Boot();
    UserModel& user = *models().userModel;
    EXPECT_EQ(user.LastOnline().ToIso(), Start().ToIso());
    EXPECT_TRUE(capture.Contains("UserModel: _lastOnline 2027-06-01T10:00:00+02:00 is after now "
                                      "(2026-12-23T08:49:13+02:00); it counts as now"));
    // If the stored date stayed in 2027, the day would not count as changed until the clock got
    // there, and the ad counter of 12 would not start again. Bringing it back to now makes the
    // next calendar day work as usual.
    EXPECT_FALSE(user.IsPreviousDay()) << "today is today";
    EXPECT_EQ(user.AdsAmount(), 12);
    // A day of the game's own time later the counter starts again, as it would have without the jump.
    SetNow(Start().AddDays(1));
    EXPECT_TRUE(user.IsPreviousDay());
}

TEST_F(ProgressModelsTest, AnAutomaticMergeStartedInTheFutureEndsFiveMinutesAfterNow) {
    const engine::DateTime future(2027, 6, 1, 10, 0, 0, 0, 120);
    // The last visit equals now, which is not after now, so only the merge start is brought back
    // here.
    store().SetString("KLO_MVC_USERMODEL", UserRecord(Start(), future, 0));
    engine::LogCapture capture;
    Boot();
    UserModel& user = *models().userModel;
    EXPECT_TRUE(capture.Contains("UserModel: _startAutoMerge 2027-06-01T10:00:00+02:00 is after now"));
    // The start becomes now, so the merge runs its normal five minutes from the boot instead of
    // being cancelled.
    EXPECT_TRUE(user.IsAutoMerge());
    SetNow(Start().AddMinutes(5).AddSeconds(1));
    EXPECT_FALSE(user.IsAutoMerge()) << "the merge must not run until the clock reaches the stored start";
    models().WriteAll();
    // The corrected start is what gets written, so the next start does not meet the 2027 date
    // again.
    EXPECT_NE(Record("KLO_MVC_USERMODEL").find(R"("_startAutoMerge":"2026-12-23T08:49:13+02:00")"), std::string::npos);
}

// The clock moved back while the game runs (a script's clock step): the first look brings the times back.
TEST_F(ProgressModelsTest, TimesLeftInTheFutureByAClockSetBackCountAsNow) {
    UserModel& user = *models().userModel;
    user.BeginAutoMerge();
    // Reset stamps the last visit with the current time. With the merge begun just above, both
    // times lie thirty days in the future once the clock is set back.
    user.Reset();
    SetNow(Start().AddDays(-30));
    engine::LogCapture capture;
    // Asking about the merge brings its start back to the new now, and IsPreviousDay below does
    // the same for the last visit. That gives one message each, two in all.
    EXPECT_TRUE(user.IsAutoMerge());
    EXPECT_EQ(user.StartAutoMerge().ToIso(), Start().AddDays(-30).ToIso());
    EXPECT_FALSE(user.IsPreviousDay());
    EXPECT_EQ(user.LastOnline().ToIso(), Start().AddDays(-30).ToIso());
    EXPECT_EQ(capture.CountContaining("is after now"), 2) << "each time is brought back once";
    EXPECT_TRUE(capture.Errors().empty()) << "a clock set back is a warning, not an error";
    // Six minutes after the corrected start the merge is over. Measured against the old start it
    // would still lie in the future.
    SetNow(Start().AddDays(-30).AddMinutes(6));
    EXPECT_FALSE(user.IsAutoMerge());
    // One day after the corrected last visit the day has changed. Neither time is after now any
    // more, so the message count stays at 2.
    SetNow(Start().AddDays(-29));
    EXPECT_TRUE(user.IsPreviousDay());
    EXPECT_EQ(capture.CountContaining("is after now"), 2);
}

TEST_F(ProgressModelsTest, ANegativeAdCountStartsAtZero) {
    store().SetString("KLO_MVC_USERMODEL", UserRecord(Start(), engine::DateTime::MinValue(), -3));
    engine::LogCapture capture;
    Boot();
    EXPECT_EQ(models().userModel->AdsAmount(), 0);
    // The repaired count is 0, a multiple of four, so an ad is due at once. The stored -3 is not.
    EXPECT_TRUE(models().userModel->IsCanShowAds());
    EXPECT_TRUE(capture.ContainsError("UserModel: _adsAmount -3 in the record is negative; it starts at 0"));
}

TEST_F(ProgressModelsTest, RepeatedQuestsAreMergedAndNegativeCountersStartAtZero) {
    // Quest 7 twice: counted in the first entry, claimed in the second. Quest 3 counts below zero.
    store().SetString("KLO_MVC_QUESTLISTMODEL",
                      R"({"_models":[{"_id":7,"_counter":1,"_isClaim":false},{"_id":3,"_counter":-20,"_isClaim":false},)"
                      R"({"_id":7,"_counter":0,"_isClaim":true},{"_id":5,"_counter":40,"_isClaim":false}]})");
    engine::LogCapture capture;
    Boot();
    const QuestListModel& quests = *models().questListModel;
    EXPECT_EQ(Ids(quests.GetQuests({7})), std::vector<int>{7}) << "a second entry would be counted and claimed twice";
    EXPECT_TRUE(quests.GetQuest(7)->IsClaim());
    // The merged quest keeps the count of 1 from its first entry and the claim from its second.
    // Taking either entry alone would lose progress or let the reward be claimed again.
    EXPECT_EQ(quests.GetQuest(7)->Counter(), 1);
    EXPECT_EQ(quests.GetQuest(3)->Counter(), 0);
    EXPECT_EQ(quests.GetQuest(5)->Counter(), 40) << "counting past the target until the claim is play";
    // The record names only three different quests, yet the list has one for each known id, so
    // loading adds those the record lacks.
    EXPECT_EQ(quests.QuestList().size(), QuestIds().size());
    EXPECT_TRUE(capture.ContainsError(
        "QuestListModel: quest _id 7 is in the record twice; the later entry is merged into the first and dropped"));
    EXPECT_TRUE(capture.ContainsError("QuestListModel: quest 3 has _counter -20; it starts at 0"));
    // Just the repeated id and the negative counter are errors. The counter of 40 and the quests
    // added to the list must not be logged as such.
    EXPECT_EQ(capture.Errors().size(), 2u);
}

TEST_F(ProgressModelsTest, RepeatedStagesAreMergedKeepingTheWin) {
    store().SetString("KLO_MVC_STAGELISTMODEL",
                      R"({"_models":[{"_id":1,"_isWin":true},{"_id":2,"_isWin":false},{"_id":2,"_isWin":true},)"
                      R"({"_id":1,"_isWin":false}]})");
    engine::LogCapture capture;
    Boot();
    const StageListModel& stages = *models().stageListModel;
    EXPECT_EQ(stages.StageList().size(), static_cast<size_t>(kStageRows));
    // The two repeated stages cover both orders: stage 1 is won in its first entry, stage 2 in its
    // second. A win in either entry counts, so neither the first nor the last entry simply
    // replaces the other.
    EXPECT_TRUE(stages.GetStage(1)->IsWin());
    EXPECT_TRUE(stages.GetStage(2)->IsWin());
    EXPECT_EQ(stages.FocusStage()->Id(), 3);
    EXPECT_EQ(stages.WinCount(), 2);
    EXPECT_TRUE(capture.ContainsError("StageListModel: stage _id 2 is in the record twice"));
    EXPECT_TRUE(capture.ContainsError("StageListModel: stage _id 1 is in the record twice"));
}

TEST_F(ProgressModelsTest, SettingsAnnounceOnlyChanges) {
    SettingModel& settings = *models().settingModel;
    // Sound and music are on after a first start, so switching them on again changes nothing and
    // must be silent.
    settings.SetIsSound(true);
    settings.SetIsMusic(true);
    EXPECT_THAT(events.entries, IsEmpty());
    settings.SetIsMusic(false);
    settings.SetIsSound(false);
    EXPECT_THAT(events.entries, ElementsAre("SettingModel.dataChanged:IsMusic", "SettingModel.dataChanged:IsSound"));
}

TEST_F(ProgressModelsTest, RewardAmountAnnouncesEverySetAndTypeOnlyChanges) {
    // The reward is created by the test and belongs to no list model, so it needs the game set by
    // hand before its events can be logged.
    RewardModel reward(RewardType::FoodCreate, 20.0);
    reward.SetApp(&game());
    EXPECT_EQ(reward.Type(), RewardType::FoodCreate);
    EXPECT_EQ(reward.Amount(), 20.0);
    // The amount is 20 already, and this call still has to announce it, so a listener hears of two
    // equal rewards in a row. Adding the usual comparison to this setter would drop the first of
    // the two Amount entries below.
    reward.SetAmount(20.0);
    reward.SetAmount(40.0);
    // The type follows the usual rule: repeating FoodCreate is silent, and only the change to
    // Pieces gives an entry.
    reward.SetType(RewardType::FoodCreate);
    reward.SetType(RewardType::Pieces);
    EXPECT_THAT(events.entries, ElementsAre("RewardModel.dataChanged:Amount", "RewardModel.dataChanged:Amount",
                                            "RewardModel.dataChanged:Type"));
    EXPECT_EQ(reward.Amount(), 40.0);
}

}  // namespace
}  // namespace Zorvale::testing
