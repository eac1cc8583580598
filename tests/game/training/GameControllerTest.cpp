// Opening the training scene: the pet choice of a new player, the board and pet of a returning one, and
// the daily reset of the ad counter.
#include "game/training/GameController.h"

#include <gtest/gtest.h>

#include "engine/core/LocalClock.h"
#include "game/data/ZVConfig.h"
#include "game/progression/popups/PetChooseView.h"
#include "game/progression/popups/PopupChoosePet.h"
#include "game/shell/PopupManager.h"
#include "tests/game/training/TrainingFixture.h"

namespace Zorvale::testing {
namespace {

class GameControllerTest : public TrainingFixture {};

// Nothing is put into the store before the boot, and that is what makes this a new player.
TEST_F(GameControllerTest, ANewPlayersFirstStartOpensThePetChoiceAndBuildsNothing) {
    BootToTraining();
    Step(2);
    PopupManager* popups = game()->popupManager();
    ASSERT_TRUE(popups->IsShowing(PopupType::ChoosePet));
    EXPECT_TRUE(models().petListModel->PetList().empty());
    EXPECT_EQ(petView(), nullptr);
    EXPECT_TRUE(board()->foods().empty());

    engine::GameObject* popupGo = engine().Find("PopupChoosePet");
    ASSERT_NE(popupGo, nullptr);
    auto* popup = popupGo->GetComponent<PopupChoosePet>();
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> order;
    for (const auto& card : popup->Cards()) {
        // Each entry is a reference that could be empty, so it is checked before the card's name
        // is read.
        ASSERT_TRUE(card);
        order.push_back(card->gameObject().Name());
        EXPECT_FALSE(card->IsSelected());
    }
    std::vector<std::string> expected;
    for (const std::string& id : ZVConfig::CONST::FIRST_PETS) expected.push_back("card@" + id);
    // Comparing whole lists checks the number of cards as well as their order, which has to follow
    // FIRST_PETS.
    EXPECT_EQ(order, expected);
    ASSERT_TRUE(popup->btnConfirm);
    // The button stays disabled while no card is selected; the next test selects one before it
    // taps confirm.
    EXPECT_FALSE(popup->btnConfirm->Interactable());
}

TEST_F(GameControllerTest, ChoosingAPetCreatesExactlyOneAtLevelOneAndLoadsTheBoardAndThePet) {
    BootToTraining();
    Step(2);
    ASSERT_TRUE(Tap("card@Pet3"));
    // Time passes between the taps so that the selection has taken effect before confirm is
    // pressed.
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("btnConfirm"));
    StepSeconds(1.0);
    const auto& list = models().petListModel->PetList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->PetId(), "Pet3");
    EXPECT_EQ(list[0]->LvHp(), 1);
    EXPECT_EQ(list[0]->LvAttack(), 1);
    EXPECT_EQ(list[0]->LvArmor(), 1);
    ASSERT_NE(petView(), nullptr);
    // The shape's name joins the pet id and the form, so a new Pet3 at level 1 shows "Pet3_1".
    EXPECT_EQ(ShapeName(), "Pet3_1");
    EXPECT_FALSE(game()->popupManager()->IsShowing(PopupType::ChoosePet));
    // The board is live: a purchase lands on it.
    models().currencyModel->SetFoodCreate(1);
    // The tap goes through the real button, and exactly one item must be on the board a single
    // frame later.
    ASSERT_TRUE(Tap("btnCreateFood"));
    Step();
    EXPECT_EQ(board()->foods().size(), 1u);
    EXPECT_EQ(Text("txtPetName"), configs().evolutionConfig->GetStat("Pet3", 1)->name);
}

TEST_F(GameControllerTest, AReturningPlayerGetsTheStoredBoardAndPetWithoutTheChoice) {
    BootToTraining();
    // The first boot only provides live models to fill; what is checked is the state after the
    // restart.
    models().petListModel->AddPet(std::make_shared<PetModel>("Pet5", 0));
    models().foodListModel->AddFood(std::make_shared<FoodModel>(2, 4));
    // The food list is written out explicitly, while the pet list is not. The test therefore
    // relies on the added pet reaching the store without such a call.
    models().WriteModel<FoodListModel>();
    Restart();
    EXPECT_FALSE(game()->popupManager()->IsShowing(PopupType::ChoosePet));
    EXPECT_EQ(ShapeName(), "Pet5_1");
    ASSERT_EQ(board()->foods().size(), 1u);
    // The pet stands at its place beside the board.
    EXPECT_EQ(petView()->transform().Position(), board()->map()->petPos->transform().Position());
}

// A pet is added so that both restarts open as a returning player and not with the pet choice.
TEST_F(GameControllerTest, TheFirstStartOfANewDayResetsTheAdCountAndASecondStartKeepsIt) {
    BootToTraining();
    models().petListModel->AddPet(std::make_shared<PetModel>("Pet1", 0));
    // Last seen a minute before midnight, with four ads watched.
    const engine::DateTime lateEvening(2026, 12, 23, 23, 59, 0, 0, 120);
    engine::LocalClock::Global().Set(lateEvening);
    models().userModel->SetLastOnline(lateEvening);
    models().userModel->SetAdsAmount(4);
    models().WriteModel<UserModel>();

    // Only two minutes go by, from 23:59 on the 23rd to 00:01 on the 24th, so the reset has to
    // follow the calendar date and not a span of 24 hours.
    engine::LocalClock::Global().Set(lateEvening.AddMinutes(2));  // 00:01 the next day
    Restart();
    EXPECT_EQ(models().userModel->AdsAmount(), 0);
    EXPECT_EQ(models().userModel->LastOnline().Day(), 24);
    // The stored text is read as well, because a reset made only in memory would be lost at the
    // next start.
    EXPECT_NE(store().GetString("KLO_MVC_USERMODEL", "").find("\"_adsAmount\":0"), std::string::npos);

    // A count other than zero is needed here, or a second, unwanted reset could not be noticed.
    models().userModel->SetAdsAmount(2);
    models().WriteModel<UserModel>();
    // Taken after the first reset and kept as a value, to compare across the restart. The clock is
    // not set again, so the second start falls on the same day and must leave both the count and
    // this time alone.
    const engine::DateTime lastOnline = models().userModel->LastOnline();
    Restart();
    EXPECT_EQ(models().userModel->AdsAmount(), 2);
    EXPECT_EQ(models().userModel->LastOnline(), lastOnline);
}

}  // namespace
}  // namespace Zorvale::testing
