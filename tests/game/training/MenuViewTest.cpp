// The training HUD: buying food, the popup buttons, the countdown, the labels and the badges.
#include "game/training/MenuView.h"

#include <gtest/gtest.h>

#include "engine/automation/ObjectLocator.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "game/data/ZVConfig.h"
#include "game/progression/FactoryController.h"
#include "engine/ui/Image.h"
#include "game/shell/Palette.h"
#include "game/shell/PopupManager.h"
#include "tests/game/training/TrainingFixture.h"

namespace Zorvale::testing {
namespace {

// RemainTimeText gets both times as arguments, so every case runs without a scene or a clock. What
// is left is the AUTO_MERGE minutes minus the time since the start, cut to whole seconds and never
// below zero. 200 s after the start, 300 - 200 = 100 s are left, shown as "01:40"; with half a
// second left the text is already "00:00".
TEST(MenuViewRemainTime, CountsDownTheAutoMergeMinutes) {
    const engine::DateTime now(2026, 12, 23, 8, 49, 13, 0, 120);
    struct Case {
        const char* name;
        engine::DateTime start;
        const char* text;
    };
    const Case cases[] = {
        {"started 3 min 20 s ago", now.AddSeconds(-200), "01:40"},
        {"started just now", now, "05:00"},
        {"half a second into the last second", now.AddSeconds(-299.5), "00:00"},
        {"started exactly 5 min ago", now.AddMinutes(-ZVConfig::CONST::AUTO_MERGE), "00:00"},
        {"started long ago", now.AddDays(-2), "00:00"},
        {"never started", engine::DateTime::MinValue(), "00:00"},
        {"59 s left", now.AddSeconds(-241), "00:59"},
    };
    // The case name goes into the failure message, and EXPECT lets the remaining cases run after
    // one fails.
    for (const Case& c : cases) EXPECT_EQ(MenuView::RemainTimeText(c.start, now), c.text) << c.name;
}

// Runs the training scene with Pet2 and compares three views of the same state: the models in
// memory, the stored text, and what the HUD shows or plays. The tests tap objects by name and read
// sounds from the journal, so a test clears the journal just before the action whose sounds it
// counts.
class MenuViewTest : public TrainingFixture {
protected:
    void SetUp() override {
        TrainingFixture::SetUp();
        StartWithPet("Pet2");
        // Starting the scene plays its music, so the journal is emptied last; otherwise entries
        // from the start would mix with those of the test.
        ClearJournal();
    }
    int Credits() const { return models().currencyModel->FoodCreate(); }
    // Reads the raw stored text rather than the model, so a test can tell a credit change that was
    // written from one that exists only in memory.
    std::string StoredCurrency() { return store().GetString("KLO_MVC_CURRENCYMODEL", ""); }
    size_t Foods() const { return models().foodListModel->FoodList().size(); }
    // Changes the model and writes it at once, so that the stored text agrees with the credits
    // before the tap under test.
    void SetCredits(int credits) {
        models().currencyModel->SetFoodCreate(credits);
        models().WriteModel<CurrencyModel>();
    }
};

TEST_F(MenuViewTest, BuyingFoodSpendsOneCreditForOneItemAndWritesTheCredits) {
    SetCredits(3);
    ASSERT_TRUE(Tap("btnCreateFood"));
    Step();
    EXPECT_EQ(Credits(), 2);
    EXPECT_EQ(Foods(), 1u);
    EXPECT_EQ(Played("effect Audio/FoodSpawn"), 1);
    EXPECT_EQ(Played("effect Audio/Click"), 0);
    // The new count must be in the store one frame after the tap, not only in the model.
    EXPECT_NE(StoredCurrency().find("\"_foodCreate\":2"), std::string::npos) << StoredCurrency();
    EXPECT_EQ(Text("txtFoodCreate"), "2");
}

TEST_F(MenuViewTest, WithoutCreditsTheFoodButtonOpensTheShopInstead) {
    SetCredits(0);
    // The capture starts before the tap, so that errors logged while the popup opens are caught
    // too.
    engine::LogCapture capture;
    ASSERT_TRUE(Tap("btnCreateFood"));
    Step();
    EXPECT_EQ(Foods(), 0u);
    EXPECT_EQ(Credits(), 0);
    EXPECT_EQ(Played("effect Audio/Click"), 1);
    EXPECT_EQ(Played("effect Audio/FoodSpawn"), 0);
    PopupManager* popups = game()->popupManager();
    EXPECT_TRUE(popups->IsShowing(PopupType::BuyFood));
    EXPECT_TRUE(capture.Errors().empty()) << ::testing::PrintToString(capture.Errors());
}

TEST_F(MenuViewTest, AFullBoardSpendsNothing) {
    // There are more credits than slots, so a refusal can only come from the full board. Filling
    // it through the board directly costs no credits, which is why the full amount is expected
    // again below.
    SetCredits(ZVConfig::CONST::BOARD_SLOT_COUNT + 5);
    for (int i = 0; i < ZVConfig::CONST::BOARD_SLOT_COUNT; ++i) ASSERT_NE(board()->SpawnRandomFood(), nullptr);
    // Taken after the board is filled, so a difference later on can only come from the tap.
    const std::string stored = StoredCurrency();
    ClearJournal();
    ASSERT_TRUE(Tap("btnCreateFood"));
    Step();
    EXPECT_EQ(Credits(), ZVConfig::CONST::BOARD_SLOT_COUNT + 5);
    EXPECT_EQ(Foods(), static_cast<size_t>(ZVConfig::CONST::BOARD_SLOT_COUNT));
    EXPECT_EQ(StoredCurrency(), stored);
    EXPECT_EQ(Played("effect Audio/Click"), 1);
    EXPECT_EQ(Played("effect Audio/FoodSpawn"), 0);
}

// A full board dims the food button; a tap on it still spends nothing, but shakes it and floats a word
// saying why. Both go as soon as a slot frees, and the next tap buys again.
TEST_F(MenuViewTest, AFullBoardDimsTheFoodButtonAndATapSaysWhy) {
    engine::Button* button = menu()->btnCreateFood.Get();
    engine::GameObject* word = menu()->goBoardFull.Get();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(word, nullptr);
    auto* face = button->gameObject().GetComponent<engine::Image>();
    // The resting place is noted before any shake; the checks below measure the swing and the
    // return against it.
    const engine::Vec3 home = button->transform().Position();
    Step();
    EXPECT_EQ(face->GetColor(), engine::Color::White());
    EXPECT_FALSE(word->ActiveSelf());

    SetCredits(ZVConfig::CONST::BOARD_SLOT_COUNT + 5);
    for (int i = 0; i < ZVConfig::CONST::BOARD_SLOT_COUNT; ++i) ASSERT_NE(board()->SpawnRandomFood(), nullptr);
    Step();
    EXPECT_EQ(face->GetColor(), Palette::kButtonDimmed);
    // Only the colour changes. The button has to stay pressable, or the tap that explains the full
    // board would never reach it.
    EXPECT_TRUE(engine::ObjectLocator::IsPressable(engine(), "btnCreateFood")) << "dimmed, not disabled";

    const std::string stored = StoredCurrency();
    ClearJournal();
    ASSERT_TRUE(Tap("btnCreateFood"));
    Step();
    EXPECT_EQ(Credits(), ZVConfig::CONST::BOARD_SLOT_COUNT + 5);
    EXPECT_EQ(Foods(), static_cast<size_t>(ZVConfig::CONST::BOARD_SLOT_COUNT));
    EXPECT_EQ(StoredCurrency(), stored);
    EXPECT_EQ(Played("effect Audio/Click"), 1);
    EXPECT_TRUE(word->ActiveSelf());
    EXPECT_EQ(Text("txtBoardFull"), MenuView::kBoardFullText);
    EXPECT_EQ(Text("txtBoardFullHint"), MenuView::kBoardFullHint);
    // A moment inside the shake: the button has moved sideways, while its height stays the same.
    StepSeconds(0.1);
    EXPECT_NE(button->transform().Position().x, home.x) << "the button shakes";
    EXPECT_EQ(button->transform().Position().y, home.y);

    // A second tap while it shakes starts again from the button's place, never from where it swung to.
    ASSERT_TRUE(Tap("btnCreateFood"));
    // Counted from the second tap, this outlasts the whole shake. The word is still up afterwards,
    // so it has to last longer than the shake does.
    StepSeconds(MenuView::kFullShakeSeconds + 0.05);
    EXPECT_EQ(button->transform().Position(), home);
    EXPECT_TRUE(word->ActiveSelf());
    StepSeconds(MenuView::kFullWordSeconds);
    EXPECT_FALSE(word->ActiveSelf()) << "the word floats away by itself";

    // Feeding one item frees its slot once it is eaten: the word and the dimming go.
    ASSERT_TRUE(Tap("btnCreateFood"));
    Step();
    ASSERT_TRUE(word->ActiveSelf());
    ASSERT_TRUE(Drag("food@11", "hpSlot", 0.3));
    EXPECT_EQ(face->GetColor(), Palette::kButtonDimmed) << "an item being eaten still holds its place";
    // The item leaves the food list only when it has been eaten, not when it is dropped on the
    // spot, so the wait is for the list to shrink.
    ASSERT_TRUE(StepUntil([this] { return Foods() < static_cast<size_t>(ZVConfig::CONST::BOARD_SLOT_COUNT); }, 3.0));
    Step();
    EXPECT_EQ(face->GetColor(), engine::Color::White());
    EXPECT_FALSE(word->ActiveSelf());
    ClearJournal();
    ASSERT_TRUE(Tap("btnCreateFood"));
    Step();
    EXPECT_EQ(Foods(), static_cast<size_t>(ZVConfig::CONST::BOARD_SLOT_COUNT));
    // The three refused taps cost nothing; only this last one takes a credit, from 5 above the
    // slot count to 4 above it.
    EXPECT_EQ(Credits(), ZVConfig::CONST::BOARD_SLOT_COUNT + 4);
    // The purchase has filled the board again, yet the word stays away: it takes a refused tap to
    // show it.
    EXPECT_FALSE(word->ActiveSelf());
}

TEST_F(MenuViewTest, EachPopupButtonClicksAndOpensItsPopup) {
    const std::pair<const char*, PopupType> buttons[] = {
        {"btnBuyFood", PopupType::BuyFood}, {"btnAutoMerge", PopupType::AutoMerge}, {"btnBattle", PopupType::Map},
        {"btnUpgrade", PopupType::Factory}, {"btnSetting", PopupType::Setting},     {"btnQuest", PopupType::Quest},
    };
    PopupManager* popups = game()->popupManager();
    for (const auto& [name, type] : buttons) {
        SCOPED_TRACE(name);
        ClearJournal();
        engine::LogCapture capture;
        ASSERT_TRUE(Tap(name));
        Step();
        EXPECT_EQ(Played("effect Audio/Click"), 1);
        EXPECT_TRUE(popups->IsShowing(type));
        EXPECT_TRUE(capture.Errors().empty()) << ::testing::PrintToString(capture.Errors());
        // The popup is closed and given a second to go, so that it is not in the way of the next
        // button's tap.
        popups->CloseAllPopup();
        StepSeconds(1.0);
    }
}

// The HUD fades out over the evolution show; a tap where a faded button was must not open its popup
// over the show (nor buy food), and the buttons work again once the HUD is back.
TEST_F(MenuViewTest, DuringTheEvolutionShowTheHudTakesNoTaps) {
    // The HP level at which the pet's second form begins. The pet is put one level below it and
    // one point short of the next level, so the single item fed below sets off the evolution.
    const int form2 = Evolution("Pet2").evolutionStats.at(1).lv;
    pet().SetLvHp(form2 - 1);
    pet().SetExpHp(Need(StatType::HP, form2 - 1) - 1);
    SetCredits(5);
    ASSERT_TRUE(Tap("btnCreateFood"));
    StepSeconds(1.0);
    ASSERT_TRUE(Drag("food@0", "hpSlot", 0.3));
    ASSERT_TRUE(StepUntil([this] { return pet().IsEvolution(); }, 3.0));

    PopupManager* popups = game()->popupManager();
    // Goes through the whole popup table instead of the types these buttons open, so an unexpected
    // popup is noticed as well.
    auto openPopups = [popups] {
        std::vector<PopupType> open;
        for (const PopupManager::PopupRow& row : PopupManager::kPopups)
            if (popups->IsShowing(row.type)) open.push_back(row.type);
        return open;
    };
    const char* buttons[] = {"btnBattle", "btnCreateFood", "btnBuyFood", "btnAutoMerge",
                             "btnUpgrade", "btnSetting",    "btnQuest"};
    // Just as the fade starts (the HUD still almost whole), once it is gone, and late in the show.
    for (const double after : {0.0, 0.5, 4.0}) {
        StepSeconds(after);
        ASSERT_TRUE(pet().IsEvolution());
        for (const char* name : buttons) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(after) + " s into the show");
            ClearJournal();
            EXPECT_FALSE(engine::ObjectLocator::IsPressable(engine(), name));
            // Tap succeeds although the button is not pressable: its result says that the touch
            // was sent, not that the button took it.
            ASSERT_TRUE(Tap(name));
            Step();
            EXPECT_TRUE(openPopups().empty());
            EXPECT_EQ(Played("effect Audio/Click"), 0);
            // One of the five credits paid for the item that was fed, so 4 must remain after every
            // tap.
            EXPECT_EQ(Credits(), 4);
        }
    }

    ASSERT_TRUE(StepUntil([this] { return !pet().IsEvolution(); }, PetController::kShowSeconds));
    // Still fading back in: not yet.
    EXPECT_FALSE(engine::ObjectLocator::IsPressable(engine(), "btnBattle"));
    // The buttons take taps again only after the fade back in, which starts when the show ends;
    // the extra 0.05 s puts the check past its end.
    StepSeconds(MenuView::kFadeSeconds + 0.05);
    for (const char* name : buttons) EXPECT_TRUE(engine::ObjectLocator::IsPressable(engine(), name)) << name;
    ClearJournal();
    ASSERT_TRUE(Tap("btnBattle"));
    Step();
    EXPECT_TRUE(popups->IsShowing(PopupType::Map));
    EXPECT_EQ(Played("effect Audio/Click"), 1);
}

TEST_F(MenuViewTest, TheCountdownFollowsTheClockEveryFrame) {
    EXPECT_EQ(Text("txtRemainTime"), "00:00");  // never started
    // Half a second short of 3 min 20 s ago: 1 min 40.5 s left.
    models().userModel->SetStartAutoMerge(engine::LocalClock::Global().Now().AddSeconds(-199.5));
    Step();
    EXPECT_EQ(Text("txtRemainTime"), "01:40");
    // 100.5 s minus 40 s and the one frame before leaves just over 60 s, so the text is "01:00".
    // The odd half second keeps the checks away from a change of second, where a single frame
    // could alter the text.
    StepSeconds(40.0);
    EXPECT_EQ(Text("txtRemainTime"), "01:00");
    // This runs past the end, and the text stays at zero instead of going negative.
    StepSeconds(61.0);
    EXPECT_EQ(Text("txtRemainTime"), "00:00");
}

TEST_F(MenuViewTest, LabelsShowThePetsFormNameTheCreditsAndTheFactoryLevel) {
    EXPECT_EQ(Text("txtPetName"), configs().evolutionConfig->GetStat("Pet2", 1)->name);
    // GetStat is asked with an HP level, not with a form number, so the level where the second
    // form begins gives that form's name.
    const int form2 = Evolution("Pet2").evolutionStats.at(1).lv;
    pet().SetLvHp(form2);
    EXPECT_EQ(Text("txtPetName"), configs().evolutionConfig->GetStat("Pet2", form2)->name);

    models().currencyModel->SetFoodCreate(42);
    // No frame passes between setting a value and reading its label: these labels follow the
    // model's change at once, unlike the countdown.
    EXPECT_EQ(Text("txtFoodCreate"), "42");
    models().factoryModel->SetLevel(7);
    EXPECT_EQ(Text("txtFactoryLevel"), "Lv.7");
}

TEST_F(MenuViewTest, TheFactoryBadgeShowsAsSoonAsThePiecesReachTheUpgrade) {
    auto* factory = KLOFramework::Singleton<FactoryController>::instance();
    ASSERT_NE(factory, nullptr);
    engine::GameObject* badge = menu()->goNotifyUpgrade.Get();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->ActiveSelf());
    // One piece short keeps the badge hidden and the exact number shows it, so the limit itself
    // counts as enough.
    models().factoryModel->SetPieces(factory->GetPiecesNeedUpgrade() - 1);
    EXPECT_FALSE(badge->ActiveSelf());
    models().factoryModel->SetPieces(factory->GetPiecesNeedUpgrade());
    EXPECT_TRUE(badge->ActiveSelf());
    // The badge pulses, shown or not.
    StepSeconds(0.4);
    EXPECT_GT(badge->transform().LocalScale().x, 1.f);
    EXPECT_GT(menu()->goNotifyQuest->transform().LocalScale().x, 1.f);
}

TEST_F(MenuViewTest, TheQuestBadgeIsAskedOnlyOnQuestStageAndPetChanges) {
    engine::GameObject* badge = menu()->goNotifyQuest.Get();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->ActiveSelf());
    // Shown by hand, it stays until a quest, stage or pet change has it asked again.
    badge->SetActive(true);
    models().currencyModel->SetFoodCreate(9);
    models().factoryModel->SetLevel(2);
    // The frame shows that the badge is not asked on every update either, besides the credit and
    // factory changes.
    Step();
    EXPECT_TRUE(badge->ActiveSelf());
    // Any pet data will do, here a point of armor experience; the badge is asked within the setter
    // call, without a frame in between.
    pet().SetExpArmor(1);
    EXPECT_FALSE(badge->ActiveSelf());
}

TEST_F(MenuViewTest, TheTrainingMusicStartsWithTheScene) {
    ClearJournal();
    Restart();
    // Exactly one entry: the restart has to start the music, and must not start it twice.
    EXPECT_EQ(Played("music Audio/Background"), 1);
}

}  // namespace
}  // namespace Zorvale::testing
