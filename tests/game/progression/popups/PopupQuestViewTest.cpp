// The quest board in the running game: the open quests as rows sorted by progress, each with its badge,
// texts, bar or claim button; claiming by tap (paid once, after the slide, also when the popup closes
// first) and the rows below closing the gap; the derived pet-level and stage counts; the vertical
// scrolling; the slide pattern; bad input.
#include "game/progression/popups/PopupQuestView.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/mvc/EventManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/QuestConfig.h"
#include "game/progression/QuestController.h"
#include "game/progression/popups/PopupChoosePet.h"
#include "game/progression/popups/QuestItemView.h"
#include "tests/game/progression/popups/PopupsFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PopupQuestViewTest : public PopupsFixture {
protected:
    void SetUp() override {
        // The stored pet list must be in place before the boot, so that the game starts with a
        // pet. The half second after it gives the scene time to open the pet choice, which makes
        // the assertion that it is not shown meaningful.
        PopupsFixture::SetUp();
        // A returning player at HP level 1: no pet choice, and the PetLevel quests have a pet to follow.
        store().SetString("KLO_MVC_PETLISTMODEL",
                          R"({"_models":[{"_petId":"Pet1","_slotId":0,"_lvHp":1,"_lvAttack":1,"_lvArmor":1,)"
                          R"("_expHp":0.0,"_expAttack":0.0,"_expArmor":0.0}],"_currentSlotId":0})");
        BootJournalled();
        StepSeconds(0.5);
        ASSERT_FALSE(Shown("PopupChoosePet"));
        TakeSounds();
    }

    QuestModel& Quest(int id) { return *models().questListModel->GetQuest(id); }
    int Credits() { return models().currencyModel->FoodCreate(); }
    void ClaimAll() {
        for (const auto& q : models().questListModel->QuestList()) q->SetIsClaim(true);
    }
    // Opens the board and steps until its rows have initialised (theirs is the frame after the popup's).
    PopupQuestView* Open() {
        popups()->ShowPopup(PopupType::Quest);
        Step(3);
        return Find<PopupQuestView>("PopupQuest");
    }
    PopupQuestView* OpenSettled() {
        PopupQuestView* board = Open();
        StepSeconds(0.4);
        TakeSounds();
        return board;
    }
    void CloseBoard(PopupQuestView* board) {
        board->Close();
        StepSeconds(0.4);
        ASSERT_FALSE(Shown("PopupQuest"));
    }
    QuestItemView* Row(int id) { return Find<QuestItemView>(QuestItemView::RowName(id)); }
    std::vector<int> RowIds(const PopupQuestView& board) {
        std::vector<int> ids;
        for (engine::Transform* child : board.trfContainer->transform().Children())
            ids.push_back(child->gameObject().GetComponent<QuestItemView>()->Model()->Id());
        return ids;
    }
    static bool Active(const engine::Component* c) { return c && c->gameObject().ActiveSelf(); }
    std::optional<engine::Vec2> Point(const std::string& name) {
        return engine::ObjectLocator::ScreenPointOf(engine(), name);
    }
    void DragPoints(engine::Vec2 from, engine::Vec2 to, double seconds) {
        std::ostringstream out;
        engine::ScriptRunner runner(host(), out);
        runner.Drag(from, to, seconds);
    }
    float RowY(int id) { return Row(id)->GetComponent<engine::RectTransform>()->AnchoredPosition().y; }
    // A finger on that row's claim button, wherever the row stands now.
    void TapClaimOf(int id) {
        std::ostringstream out;
        engine::ScriptRunner runner(host(), out);
        runner.Tap(Row(id)->btnClaim->GetComponent<engine::RectTransform>()->GetWorldRect().Center());
    }
    // The rows still shown, top to bottom as laid out, with their heights in the list.
    std::vector<std::pair<int, float>> OpenRows(const PopupQuestView& board) {
        std::vector<std::pair<int, float>> rows;
        for (engine::Transform* child : board.trfContainer->transform().Children())
            if (child->gameObject().ActiveSelf())
                rows.emplace_back(child->gameObject().GetComponent<QuestItemView>()->Model()->Id(),
                                  child->gameObject().GetComponent<engine::RectTransform>()->AnchoredPosition().y);
        return rows;
    }
};

TEST_F(PopupQuestViewTest, RowsAreTheOpenQuestsByProgressClaimableFirstTiesInListOrder) {
    // Feed 10 / 30, PlayBattle 1, WatchAds 1 claimed; the PetLevel quests follow HP level 1 (targets 2,
    // 5, 10, 15, 25); every other quest is at 0.
    Quest(1).SetCounter(5);
    // Quests 7 and 2 reach their targets and tie at the top, and list order puts 2 first.
    Quest(7).SetCounter(30);
    Quest(2).SetCounter(1);
    Quest(6).SetCounter(1);
    // Its count is at the target, so unclaimed it would stand among the first rows; claimed, it
    // must be missing.
    Quest(6).SetIsClaim(true);
    PopupQuestView* board = Open();
    ASSERT_NE(board, nullptr);
    // By progress: 2 and 7 are full, 1 (5/10) and 4 (1/2) tie at one half, then 10 (1/5), 16
    // (1/10), 22 (1/15) and 28 (1/25). The loop below appends the quests still at 0 in list order,
    // leaving out 6.
    std::vector<int> want = {2, 7, 1, 4, 10, 16, 22, 28};
    for (const auto& q : models().questListModel->QuestList())
        if (std::find(want.begin(), want.end(), q->Id()) == want.end() && q->Id() != 6) want.push_back(q->Id());
    // Guards the expectation itself: every quest but the claimed one must be in it before it is
    // compared with the board.
    ASSERT_EQ(want.size(), models().questListModel->QuestList().size() - 1);
    EXPECT_EQ(RowIds(*board), want);
    ASSERT_EQ(board->Rows().size(), want.size());
    // Laid out top to bottom, one row height apart, inside a list exactly as tall as they need.
    for (size_t i = 1; i < want.size(); ++i)
        EXPECT_FLOAT_EQ(RowY(want[i - 1]) - RowY(want[i]), PopupQuestView::kRowSpacing);
    const float height = board->trfContainer->Size().y;
    // The spacing runs from one row to the next, so n rows need only n - 1 of them.
    EXPECT_NEAR(height, 2.f * PopupQuestView::kListMargin + (want.size() - 1) * PopupQuestView::kRowSpacing + 148.f,
                0.01f);
    // Claimable rows show the claim button, the others their bar.
    EXPECT_TRUE(Active(Row(2)->btnClaim.Get()));
    EXPECT_TRUE(Active(Row(7)->btnClaim.Get()));
    EXPECT_FALSE(Active(Row(1)->btnClaim.Get()));
    EXPECT_TRUE(Active(Row(1)->sldProgress.Get()));
}

TEST_F(PopupQuestViewTest, TheBarShowsProgressWithAMinimumFillAndGivesWayToTheClaimButtonAtTheTarget) {
    struct Case {
        int count;
        float value;
        const char* text;
        bool claim;
    };
    // Quest 7 feeds 30 times.
    for (Case c : {Case{0, 0.f, "0/30", false}, Case{1, 0.1f, "1/30", false}, Case{2, 0.1f, "2/30", false},
                   Case{15, 0.5f, "15/30", false}, Case{29, 29.f / 30.f, "29/30", false},
                   Case{30, 1.f, "30/30", true}, Case{37, 1.f, "37/30", true}}) {
        // The count is set before each opening, so every case reads a freshly built row.
        SCOPED_TRACE(c.count);
        Quest(7).SetCounter(c.count);
        PopupQuestView* board = Open();
        ASSERT_NE(board, nullptr);
        QuestItemView* row = Row(7);
        ASSERT_NE(row, nullptr);
        // 1/30 and 2/30 would be about 0.03 and 0.07 and are raised to 0.1, while 0 stays empty.
        // 37/30 is capped at 1, yet the text keeps the real count.
        EXPECT_FLOAT_EQ(row->sldProgress->Value(), c.value);
        EXPECT_EQ(row->txtProgress->GetText(), c.text);
        EXPECT_EQ(Active(row->sldProgress.Get()), !c.claim);
        EXPECT_EQ(Active(row->btnClaim.Get()), c.claim);
        CloseBoard(board);
    }
}

TEST_F(PopupQuestViewTest, EachRowShowsItsTypesBadgeNameGreenTargetAndReward) {
    PopupQuestView* board = Open();
    ASSERT_NE(board, nullptr);
    struct Case {
        int id;
        const char* icon;
        const char* name;
        const char* desc;
        const char* amount;
    };
    // The noun's number follows the target.
    for (Case c : {Case{8, "Sprites/Quest/iconPlayBattle", "Play Battle", "Play <color=#3FE517>5</color> battles", "20"},
                   Case{2, "Sprites/Quest/iconPlayBattle", "Play Battle", "Play <color=#3FE517>1</color> battle", "10"},
                   Case{4, "Sprites/Quest/iconPetLevel", "Monster Level", "Reach monster HP level <color=#3FE517>2</color>", "10"},
                   Case{12, "Sprites/Quest/iconWatchAds", "Watch Ads", "Watch <color=#3FE517>3</color> ads", "20"},
                   Case{6, "Sprites/Quest/iconWatchAds", "Watch Ads", "Watch <color=#3FE517>1</color> ad", "10"},
                   Case{9, "Sprites/Quest/iconWinBattle", "Win stage", "Win stage <color=#3FE517>5</color>", "30"},
                   Case{5, "Sprites/Quest/iconRoll12", "Roll Dice 12", "Roll the dice to reach 12", "10"},
                   Case{13, "Sprites/Quest/iconFeed", "Feed", "Feed <color=#3FE517>80</color> times", "40"}}) {
        SCOPED_TRACE(c.id);
        QuestItemView* row = Row(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->imgIcon->SpritePath(), c.icon);
        EXPECT_EQ(row->txtName->GetText(), c.name);
        EXPECT_EQ(row->txtDesc->GetText(), c.desc);
        EXPECT_EQ(row->txtAmount->GetText(), c.amount);
        // The badge is drawn, not a missing file.
        EXPECT_TRUE(std::filesystem::exists(std::string(ZORVALE_TEST_ASSETS) + "/" + c.icon + ".svg")) << c.icon;
    }
    EXPECT_EQ(board->txtGold->GetText(), std::to_string(Credits()));
}

TEST_F(PopupQuestViewTest, PetLevelRowsFollowTheHpLevelAndWinBattleRowsTheStagesWon) {
    PetModel* pet = models().petListModel->CurrentPet();
    pet->SetLvHp(5);
    // 40 is above every PetLevel target, so if the attack level counted, quest 16 would be
    // claimable instead of showing 5/10.
    pet->SetLvAttack(40);  // not the level that counts
    for (int id = 1; id <= 3; ++id) models().stageListModel->GetStage(id)->SetIsWin(true);
    PopupQuestView* board = Open();
    ASSERT_NE(board, nullptr);
    struct Case {
        int id;
        const char* text;
        bool claim;
    };
    // PetLevel 2, 5, 10; WinBattle 1, 5.
    for (Case c : {Case{4, "5/2", true}, Case{10, "5/5", true}, Case{16, "5/10", false}, Case{3, "3/1", true},
                   Case{9, "3/5", false}}) {
        SCOPED_TRACE(c.id);
        // Reaching the target exactly is enough: HP level 5 makes quest 10 claimable at 5/5.
        EXPECT_EQ(Row(c.id)->txtProgress->GetText(), c.text);
        EXPECT_EQ(Active(Row(c.id)->btnClaim.Get()), c.claim);
    }
    EXPECT_FLOAT_EQ(Row(9)->sldProgress->Value(), 0.6f);
    // A won stage reaches the next opening's rows, and its claim pays.
    CloseBoard(board);
    // Stages 4 and 5 bring the total to five wins, which is quest 9's target. They are won while
    // the board is closed, so the new opening has to pick them up.
    for (int id = 4; id <= 5; ++id) models().stageListModel->GetStage(id)->SetIsWin(true);
    board = OpenSettled();
    EXPECT_EQ(Row(9)->txtProgress->GetText(), "5/5");
    const int before = Credits();
    ASSERT_TRUE(Tap("btnClaim"));
    StepSeconds(0.4);
    // Several rows are claimable here and the tap goes by button name, so only a rise is checked,
    // not an exact reward.
    EXPECT_GT(Credits(), before);
}

TEST_F(PopupQuestViewTest, AClaimSlidesTheRowAwayThenPaysOnceAndRefreshesTheCredits) {
    Quest(8).SetCounter(5);  // PlayBattle 5, pays 20: the only claimable quest
    PopupQuestView* board = OpenSettled();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(RowIds(*board).front(), 8);
    const int before = Credits();
    QuestItemView* row = Row(8);
    engine::RectTransform* rect = row->GetComponent<engine::RectTransform>();

    ASSERT_TRUE(Tap("btnClaim"));
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/PopupClose", "effect Audio/GetItem"));
    EXPECT_TRUE(row->IsClaiming());
    StepSeconds(0.12);
    // Halfway: fading and moving left, not paid yet.
    EXPECT_LT(row->cvgContent->Alpha(), 1.f);
    EXPECT_GT(row->cvgContent->Alpha(), 0.f);
    EXPECT_LT(rect->AnchoredPosition().x, 0.f);
    EXPECT_GT(rect->AnchoredPosition().x, -rect->Size().x);
    EXPECT_EQ(Credits(), before);
    // A second tap during the slide starts nothing, whether the button takes it or it arrives anyway.
    ASSERT_TRUE(Tap("btnClaim"));
    row->OnClaim();
    EXPECT_THAT(TakeSounds(), IsEmpty());
    EXPECT_LT(row->cvgContent->Alpha(), 1.f);
    StepSeconds(0.2);
    EXPECT_EQ(Credits(), before + 20);
    EXPECT_TRUE(Quest(8).IsClaim());
    EXPECT_FALSE(row->gameObject().ActiveSelf());
    EXPECT_EQ(board->txtGold->GetText(), std::to_string(before + 20));
    EXPECT_NE(store().GetString("KLO_MVC_QUESTLISTMODEL", "").find(R"({"_id":8,"_counter":5,"_isClaim":true})"),
              std::string::npos);
    EXPECT_NE(store().GetString("KLO_MVC_CURRENCYMODEL", "").find(std::to_string(before + 20)), std::string::npos);
    StepSeconds(1.0);
    EXPECT_EQ(Credits(), before + 20);

    // The next opening leaves it out.
    CloseBoard(board);
    board = Open();
    EXPECT_EQ(Row(8), nullptr);
    EXPECT_EQ(board->Rows().size(), models().questListModel->QuestList().size() - 1);
}

TEST_F(PopupQuestViewTest, TheRowsBelowAClaimedOneCloseItsGapSmoothlyInOrderAndEndWhereAFreshBoardPutsThem) {
    // Three claimable rows on top (PlayBattle 1, WatchAds 1, PlayBattle 5); the middle one is claimed.
    Quest(2).SetCounter(1);
    Quest(6).SetCounter(1);
    Quest(8).SetCounter(5);
    PopupQuestView* board = OpenSettled();
    ASSERT_NE(board, nullptr);
    const std::vector<int> order = RowIds(*board);
    ASSERT_GE(order.size(), 6u);
    ASSERT_EQ(std::vector<int>(order.begin(), order.begin() + 3), (std::vector<int>{2, 6, 8}));
    const float top = RowY(2);
    const float below = RowY(order[3]);
    const float height = board->trfContainer->Size().y;

    TapClaimOf(6);
    StepSeconds(QuestItemView::kClaimSeconds + 0.1);
    ASSERT_TRUE(Quest(6).IsClaim());
    // Under way: the rows below rise towards the gap, the row above stays, and the list shrinks with them.
    EXPECT_FLOAT_EQ(RowY(2), top);
    EXPECT_GT(RowY(order[3]), below);
    EXPECT_LT(RowY(order[3]), below + PopupQuestView::kRowSpacing);
    EXPECT_LT(board->trfContainer->Size().y, height);
    EXPECT_GT(board->trfContainer->Size().y, height - PopupQuestView::kRowSpacing);

    // Claiming the next row while it is still moving up: it slides out from where it stands, is paid
    // once, and the rows close both gaps.
    const int before = Credits();
    TapClaimOf(8);
    EXPECT_TRUE(Row(8)->IsClaiming());
    TapClaimOf(8);
    StepSeconds(1.0);
    EXPECT_TRUE(Quest(8).IsClaim());
    EXPECT_EQ(Credits(), before + 20);
    std::vector<std::pair<int, float>> settled = OpenRows(*board);
    std::vector<int> ids;
    for (const auto& [id, y] : settled) ids.push_back(id);
    std::vector<int> want = order;
    want.erase(std::remove_if(want.begin(), want.end(), [](int id) { return id == 6 || id == 8; }), want.end());
    EXPECT_EQ(ids, want);
    for (size_t i = 0; i < settled.size(); ++i) EXPECT_FLOAT_EQ(settled[i].second, PopupQuestView::RowY(i)) << i;
    EXPECT_FLOAT_EQ(board->trfContainer->Size().y, PopupQuestView::ListHeight(settled.size()));
    for (const auto& [id, y] : settled) EXPECT_FLOAT_EQ(Row(id)->GetComponent<engine::RectTransform>()->AnchoredPosition().x, 0.f);

    // A board opened now lays the same rows out at the same places, in a list of the same height.
    const float settledHeight = board->trfContainer->Size().y;
    CloseBoard(board);
    board = OpenSettled();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(OpenRows(*board), settled);
    EXPECT_FLOAT_EQ(board->trfContainer->Size().y, settledHeight);
}

TEST_F(PopupQuestViewTest, AClaimStillSlidingIsPaidOnceWhenTheBoardClosesOrIsDestroyed) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        Quest(2).SetCounter(1);  // PlayBattle 1, pays 10
        // The first pass leaves the quest claimed, so the second has to reopen it. The credits are
        // not reset, which is why they are read anew in each pass.
        Quest(2).SetIsClaim(false);
        PopupQuestView* board = OpenSettled();
        ASSERT_NE(board, nullptr);
        const int before = Credits();
        ASSERT_TRUE(Tap("btnClaim"));
        // Still inside the slide: the claim has begun but is not yet paid.
        StepSeconds(0.1);
        if (destroy) {
            engine().DestroyImmediate(&board->gameObject());
        } else {
            ASSERT_TRUE(Tap("btnClose"));
            // Checked right after the tap, before the wait below: closing the board settles a
            // pending claim instead of leaving it to the end of the slide.
            EXPECT_EQ(Credits(), before + 10);
        }
        StepSeconds(0.5);
        EXPECT_FALSE(Shown("PopupQuest"));
        EXPECT_EQ(Credits(), before + 10);
        EXPECT_TRUE(Quest(2).IsClaim());
    }
}

TEST_F(PopupQuestViewTest, AListenerThatDestroysTheBoardWhileTheClaimIsPaidLeavesItPaidOnce) {
    Quest(2).SetCounter(1);
    PopupQuestView* board = OpenSettled();
    ASSERT_NE(board, nullptr);
    const int before = Credits();
    // The listener may hear more than one event, so it asks this Ref each time rather than use a
    // raw pointer to an object it has already destroyed.
    engine::Ref<engine::GameObject> popup(&board->gameObject());
    // Heard in the middle of the payment: the quest is marked claimed, the credits are not written yet.
    int heard = 0;
    KLOFramework::MVC::EventManager::EventListener destroyer([&](const KLOFramework::MVC::EventBase&) {
        ++heard;
        if (engine::GameObject* go = popup.Get()) engine().DestroyImmediate(go);
    });
    game()->eventManager.Listen(QuestModel::dataChangedEvent, destroyer);
    ASSERT_TRUE(Tap("btnClaim"));
    StepSeconds(0.4);
    // The listener captures locals by reference, so it has to be removed before they go out of
    // scope.
    game()->eventManager.UnListen(QuestModel::dataChangedEvent, destroyer);
    EXPECT_GE(heard, 1);
    EXPECT_FALSE(Shown("PopupQuest"));
    EXPECT_FALSE(popups()->IsShowing(PopupType::Quest));
    EXPECT_EQ(Credits(), before + 10);
    EXPECT_TRUE(Quest(2).IsClaim());
    EXPECT_NE(store().GetString("KLO_MVC_CURRENCYMODEL", "").find(std::to_string(before + 10)), std::string::npos);
    // The board opens again, without the claimed quest.
    board = Open();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(Row(2), nullptr);
}

TEST_F(PopupQuestViewTest, ACountWhileOpenRefreshesItsRowWithoutReorderingAndAllClaimedIsAnEmptyListWithItsNote) {
    PopupQuestView* board = OpenSettled();
    ASSERT_NE(board, nullptr);
    const std::vector<int> order = RowIds(*board);
    ASSERT_FALSE(Active(Row(1)->btnClaim.Get()));
    // One count reaches both Feed quests: quest 1 gets to 10/10 and becomes claimable, quest 7
    // shows 10/30. A new opening would sort quest 1 to the front, but an open board keeps its
    // order.
    KLOFramework::Singleton<QuestController>::instance()->Counter(QuestType::Feed, 10);
    EXPECT_TRUE(Active(Row(1)->btnClaim.Get()));
    EXPECT_EQ(Row(7)->txtProgress->GetText(), "10/30");
    EXPECT_EQ(RowIds(*board), order);
    EXPECT_FALSE(board->txtEmpty->gameObject().ActiveSelf());
    CloseBoard(board);

    // The last open quest claimed while the board is open leaves the note that all are done.
    ClaimAll();
    Quest(2).SetIsClaim(false);
    Quest(2).SetCounter(1);
    board = OpenSettled();
    ASSERT_EQ(board->Rows().size(), 1u);
    EXPECT_FALSE(board->txtEmpty->gameObject().ActiveSelf());
    ASSERT_TRUE(Tap("btnClaim"));
    // The row is still sliding, so the quest is not claimed yet and the note must stay hidden; it
    // appears once the slide is over.
    StepSeconds(0.15);
    EXPECT_FALSE(board->txtEmpty->gameObject().ActiveSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(board->txtEmpty->gameObject().ActiveSelf());
    CloseBoard(board);

    // Created before the opening, so that errors logged while an empty board is built are caught
    // too.
    engine::LogCapture log;
    board = Open();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->Rows().empty());
    EXPECT_TRUE(board->trfContainer->transform().Children().empty());
    EXPECT_TRUE(board->txtEmpty->gameObject().ActiveSelf());
    EXPECT_EQ(board->txtEmpty->GetText(), PopupQuestView::kTextEmpty);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(PopupQuestViewTest, AFingerScrollsTheTallListWithinItsEndsAndADragFromAClaimButtonClaimsNothing) {
    Quest(2).SetCounter(1);
    PopupQuestView* board = OpenSettled();
    ASSERT_NE(board, nullptr);
    engine::Transform& list = board->trfContainer->transform();
    const float top = list.LocalPosition().y;
    // How far the list is taller than its window, which is the whole scroll range. The local y
    // grows from top to top + maxY as the list moves up.
    const float maxY = board->trfContainer->Size().y - board->viewPortQuest->Size().y;
    ASSERT_GT(maxY, 0.f);
    const std::vector<int> ids = RowIds(*board);
    const int before = Credits();

    // From the fourth row up to the first: the list follows the finger upwards.
    ASSERT_TRUE(Drag(QuestItemView::RowName(ids[3]), QuestItemView::RowName(ids[0]), 0.3));
    StepSeconds(1.0);
    // The finger travels three row spacings; half a row of slack is allowed.
    EXPECT_GE(list.LocalPosition().y, top + 2.5f * PopupQuestView::kRowSpacing);

    // Within the window, from its middle towards the credits (up) and away from them (down).
    const engine::Vec2 middle = *Point("scrollQuest");
    const engine::Vec2 up = (*Point("txtGold") - middle) * 0.8f;
    // Many short drags push well past the end, so the final position shows the limit and not just
    // the finger's travel. The wait lets the list come to rest.
    for (int i = 0; i < 12; ++i) DragPoints(middle, middle + up, 0.1);
    StepSeconds(1.5);
    EXPECT_NEAR(list.LocalPosition().y, top + maxY, 0.5f);  // the last row's bottom at the window's
    for (int i = 0; i < 12; ++i) DragPoints(middle, middle - up, 0.1);
    StepSeconds(1.5);
    EXPECT_NEAR(list.LocalPosition().y, top, 0.5f);

    // A drag that starts on the claim button scrolls and does not claim.
    ASSERT_TRUE(Drag("btnClaim", "txtGold", 0.3));
    StepSeconds(0.5);
    EXPECT_GT(list.LocalPosition().y, top);
    EXPECT_EQ(Credits(), before);
    EXPECT_FALSE(Quest(2).IsClaim());
    // This sound is played as soon as a claim starts, so its absence shows that none was begun,
    // not merely that none was paid.
    EXPECT_THAT(TakeSounds(), ::testing::Not(::testing::Contains("effect Audio/GetItem")));
}

TEST_F(PopupQuestViewTest, OpensFromTheHudAndComesAndGoesWithTheSlidePatternAndItsSounds) {
    ASSERT_TRUE(Tap("btnQuest"));
    PopupQuestView* board = Find<PopupQuestView>("PopupQuest");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->cvgContent->Alpha(), 0.f);
    EXPECT_GT(board->content->AnchoredPosition().x, 0.f);
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click"));
    // The popup exists straight after the tap but is invisible and silent; its first frame starts
    // the slide and plays the opening sound.
    Step();
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/PopupOpen"));
    Step(3);
    EXPECT_GT(board->cvgContent->Alpha(), 0.f);
    EXPECT_GT(board->content->AnchoredPosition().x, 0.f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(board->cvgContent->Alpha(), 1.f);
    EXPECT_FLOAT_EQ(board->content->AnchoredPosition().x, 0.f);

    ASSERT_TRUE(Tap("btnClose"));
    EXPECT_TRUE(board->IsClosing());
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click", "effect Audio/PopupClose"));
    // The button is still found during the slide-out, but a closing board ignores it: no click and
    // no second closing sound.
    ASSERT_TRUE(Tap("btnClose"));
    EXPECT_THAT(TakeSounds(), IsEmpty());
    StepSeconds(0.15);
    EXPECT_LT(board->content->AnchoredPosition().x, 0.f);
    StepSeconds(0.2);
    EXPECT_FALSE(Shown("PopupQuest"));
    EXPECT_FALSE(popups()->IsShowing(PopupType::Quest));
}

TEST_F(PopupQuestViewTest, BadInputIsLoggedAndNeverCrashes) {
    {
        SCOPED_TRACE("a stored quest the table does not have");
        engine::LogCapture log;
        const auto& list = models().questListModel->QuestList();
        // The reference is kept because the quest can no longer be looked up by its old id once
        // that is changed; it is also what restores the id at the end.
        QuestModel& stray = *list.front();
        const int id = stray.Id();
        stray.SetId(999);
        PopupQuestView* board = Open();
        ASSERT_NE(board, nullptr);
        QuestItemView* row = Row(999);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(log.ContainsError("999"));
        // The row is still made for the unknown quest, only without texts and without a claim
        // button.
        EXPECT_EQ(row->txtName->GetText(), "");
        EXPECT_FALSE(Active(row->btnClaim.Get()));
        CloseBoard(board);
        stray.SetId(id);
    }
    {
        SCOPED_TRACE("a row template without a badge for every type");
        engine::LogCapture log;
        popups()->ShowPopup(PopupType::Quest);
        Step();  // the popup has made its rows; theirs initialise on the next frame
        ASSERT_NE(Row(5), nullptr);
        // This works only between the two frames: the row already exists but has not yet read its
        // icons. Four entries leave none for Roll12.
        Row(5)->sprIcons.resize(4);
        Step(2);
        EXPECT_TRUE(log.ContainsError("no icon for quest type Roll12"));
        EXPECT_EQ(Row(5)->imgIcon->SpritePath(), "");
        // A missing badge costs only the picture; the rest of the row is still filled in.
        EXPECT_EQ(Row(5)->txtName->GetText(), "Roll Dice 12");
        CloseBoard(Find<PopupQuestView>("PopupQuest"));
    }
    {
        SCOPED_TRACE("no row template");
        engine::LogCapture log;
        popups()->ShowPopup(PopupType::Quest);
        PopupQuestView* board = Find<PopupQuestView>("PopupQuest");
        ASSERT_NE(board, nullptr);
        // Has to be set before the first step, because the popup makes its rows on that frame.
        board->questItemView = "Prefabs/NoSuchRow";
        Step(3);
        EXPECT_TRUE(log.ContainsError("no quest row template"));
        EXPECT_TRUE(board->Rows().empty());
        CloseBoard(board);
    }
}

}  // namespace
}  // namespace Zorvale::testing
