// The pet choice popup in the running game: what a new player's first start shows, how the cards
// select, what confirming makes and loads, and the popup's scale pattern with its sounds.
#include "game/progression/popups/PopupChoosePet.h"

#include <gmock/gmock.h>

#include "engine/ui/Image.h"
#include "game/data/ZVConfig.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/training/PetController.h"
#include "tests/game/progression/popups/PopupsFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;

// Boots the game for each test and drives the pet choice popup as a player would, by tapping cards
// and the confirm button by object name. Outcomes are read from the card views, the shared
// selection model, the pet list and the recorded sounds. A test calls Popup() first, because the
// cards it taps are not there until that call has stepped the scene. Sounds are drained before an
// action, so the next check sees just what that action played.
class PopupChoosePetTest : public PopupsFixture {
protected:
    void SetUp() override {
        PopupsFixture::SetUp();
        BootJournalled();
    }

    // The popup a new player's training scene opened, once its cards have initialised.
    PopupChoosePet* Popup() {
        // The result of the wait is dropped: a popup that does not appear within the limit
        // surfaces as the null returned below, which the tests assert on.
        StepUntil([this] { return Find<PopupChoosePet>("PopupChoosePet") != nullptr; }, 1.0);
        Step(2);  // the popup's start hook makes the cards; theirs runs a frame later
        return Find<PopupChoosePet>("PopupChoosePet");
    }
    // Callers dereference the result unchecked, so use it only once Popup() has returned a popup.
    // The same "card@" name is the tap target.
    PetChooseView* Card(const std::string& petId) { return Find<PetChooseView>("card@" + petId); }
    static bool Glowing(const PetChooseView& card) { return card.imgGlow->gameObject().ActiveSelf(); }
    static float CardScale(const PetChooseView& card) { return card.transform().LocalScale().x; }
    bool ConfirmLive(const PopupChoosePet& popup) { return popup.btnConfirm->Interactable(); }
    size_t PetCount() { return models().petListModel->PetList().size(); }
    // Counts the shared selection's "PetId" changes from now on.
    int* CountPetIdChanges() {
        game()->eventManager.Listen(PetChooseModel::dataChangedEvent,
                                    KLOFramework::MVC::EventManager::EventListener(
                                        [this](const KLOFramework::MVC::EventBase& e) {
                                            auto* changed =
                                                dynamic_cast<const KLOFramework::MVC::DataChangedEvent*>(&e);
                                            // Other fields of the selection model may report
                                            // through the same event, so the name is compared. The
                                            // pointer cast yields null for another event type,
                                            // which is then ignored.
                                            if (changed && changed->dataName() == "PetId") ++petIdChanges_;
                                        }));
        return &petIdChanges_;
    }

private:
    // Kept in the fixture so the pointer handed out outlives the helper call. GoogleTest builds a
    // new fixture for each test, so the count starts at 0.
    int petIdChanges_ = 0;
};

TEST_F(PopupChoosePetTest, ANewPlayersFirstStartShowsSixCardsInOrderNoneSelectedAndConfirmDisabled) {
    PopupChoosePet* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(models().petChooseModel->PetId(), PetChooseModel::NONE);

    // Under petParent, in the order of the first pets, each named after its pet and showing its icon.
    std::vector<std::string> names;
    // Comparing the whole list of children catches a missing, extra or swapped card in one check.
    for (engine::Transform* child : popup->petParent->transform().Children())
        names.push_back(child->gameObject().Name());
    std::vector<std::string> expected;
    for (const std::string& id : ZVConfig::CONST::FIRST_PETS) expected.push_back("card@" + id);
    EXPECT_EQ(names, expected);
    // The name comparison above would pass for a table of any length; this pins it at six and
    // guards the indexing below.
    ASSERT_EQ(popup->Cards().size(), 6u);
    for (size_t i = 0; i < popup->Cards().size(); ++i) {
        const PetChooseView* card = popup->Cards()[i].Get();
        ASSERT_NE(card, nullptr);
        const std::string& id = ZVConfig::CONST::FIRST_PETS[i];
        EXPECT_EQ(card->Model()->PetId(), id);
        EXPECT_EQ(card->imgPet->SpritePath(), "Sprites/Pets/Icons/" + id);
        EXPECT_FALSE(card->txtName->GetText().empty()) << id;
        EXPECT_FALSE(Glowing(*card)) << id;
        EXPECT_FALSE(card->IsSelected()) << id;
        // Exact equality works here because no tween has touched the scale yet; later checks on
        // tweened cards use the float tolerance.
        EXPECT_EQ(CardScale(*card), 1.f) << id;
    }
    EXPECT_EQ(Card("Pet1")->txtName->GetText(), "Emberling");  // Pet1's first form
    EXPECT_FALSE(ConfirmLive(*popup));
    EXPECT_EQ(popup->btnConfirm->gameObject().GetComponent<engine::Image>()->SpritePath(), "Sprites/UI/btnGrey");
    // No food and no pet until a pet is chosen.
    EXPECT_EQ(PetCount(), 0u);
    // Nothing has drained the journal since boot, so other sounds may be in it and only the
    // presence of this one is checked.
    EXPECT_THAT(TakeSounds(), ::testing::Contains("effect Audio/PopupOpen"));
}

TEST_F(PopupChoosePetTest, ATapSelectsACardAndASecondCardTakesTheGlowAndTheEnlargement) {
    PopupChoosePet* popup = Popup();
    ASSERT_NE(popup, nullptr);
    TakeSounds();

    ASSERT_TRUE(Tap("card@Pet2"));
    EXPECT_EQ(models().petChooseModel->PetId(), "Pet2");
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click"));
    EXPECT_TRUE(Glowing(*Card("Pet2")));
    EXPECT_TRUE(ConfirmLive(*popup));
    EXPECT_EQ(popup->btnConfirm->gameObject().GetComponent<engine::Image>()->SpritePath(), "Sprites/UI/btnGreen");
    // The selected card grows to 1.3 in 0.2 s.
    EXPECT_LT(CardScale(*Card("Pet2")), 1.3f);
    // 0.25 s outlasts the 0.2 s growth, so the end value can be compared.
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(CardScale(*Card("Pet2")), 1.3f);

    ASSERT_TRUE(Tap("card@Pet5"));
    StepSeconds(0.25);
    EXPECT_EQ(models().petChooseModel->PetId(), "Pet5");
    // Going through all the pets proves that exactly one card is lit and that Pet2 has shrunk from
    // 1.3 back to 1.
    for (const std::string& id : ZVConfig::CONST::FIRST_PETS) {
        const bool selected = id == "Pet5";
        EXPECT_EQ(Glowing(*Card(id)), selected) << id;
        EXPECT_FLOAT_EQ(CardScale(*Card(id)), selected ? 1.3f : 1.f) << id;
    }
    EXPECT_TRUE(ConfirmLive(*popup));
}

TEST_F(PopupChoosePetTest, TappingTheSelectedCardAgainClicksButChangesNothing) {
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(Tap("card@Pet3"));
    StepSeconds(0.25);
    // Counting starts after the first tap has settled, so the selection it made is not included.
    int* changes = CountPetIdChanges();
    TakeSounds();
    ASSERT_TRUE(Tap("card@Pet3"));
    StepSeconds(0.25);
    EXPECT_EQ(*changes, 0);
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click"));
    EXPECT_TRUE(Glowing(*Card("Pet3")));
    // Growing again from the current size would give 1.3 x 1.3 = 1.69.
    EXPECT_FLOAT_EQ(CardScale(*Card("Pet3")), 1.3f);
}

TEST_F(PopupChoosePetTest, ConfirmIsDeadUntilAPetIsSelected) {
    PopupChoosePet* popup = Popup();
    ASSERT_NE(popup, nullptr);
    TakeSounds();
    // A true result means the tap reached the object, not that the button acted, so the checks
    // below carry the test.
    ASSERT_TRUE(Tap("btnConfirm"));
    StepSeconds(0.5);
    EXPECT_TRUE(Shown("PopupChoosePet"));
    EXPECT_FALSE(popup->IsClosing());
    EXPECT_EQ(PetCount(), 0u);
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(PopupChoosePetTest, ConfirmMakesExactlyOnePetAtLevelOneLoadsTheBoardAndClosesWithTheScalePattern) {
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(Tap("card@Pet4"));
    TakeSounds();
    ASSERT_TRUE(Tap("btnConfirm"));
    // A second tap while the panel shrinks must not make a second pet.
    ASSERT_TRUE(Tap("btnConfirm"));

    ASSERT_EQ(PetCount(), 1u);
    const PetModel* pet = models().petListModel->CurrentPet();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->PetId(), "Pet4");
    EXPECT_EQ(pet->LvHp(), 1);
    EXPECT_EQ(pet->LvAttack(), 1);
    EXPECT_EQ(pet->LvArmor(), 1);
    // The pet list has been written.
    EXPECT_NE(store().GetString("KLO_MVC_PETLISTMODEL").find("Pet4"), std::string::npos);
    // This covers both taps: one click and one close, so the second tap was silent as well.
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click", "effect Audio/PopupClose"));
    // The board and the pet have loaded.
    PetController* petController = KLOFramework::Singleton<PetController>::instance();
    ASSERT_NE(petController, nullptr);
    EXPECT_NE(petController->pet.Get(), nullptr);

    // Still closing: the type counts as open until the panel has shrunk and the popup is destroyed.
    StepSeconds(0.15);
    // The closing is sampled at 0.15 s, still open, and at 0.30 s, gone.
    EXPECT_TRUE(popups()->IsShowing(PopupType::ChoosePet));
    StepSeconds(0.15);
    EXPECT_FALSE(Shown("PopupChoosePet"));
    EXPECT_FALSE(popups()->IsShowing(PopupType::ChoosePet));
    EXPECT_EQ(PetCount(), 1u);
}

TEST_F(PopupChoosePetTest, OpensWithTheScalePatternAndItsSoundAndClosesFromOutside) {
    PopupChoosePet* first = Popup();
    ASSERT_NE(first, nullptr);
    // Reads the journal without draining it, to prove the sound played once and not merely at
    // least once.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "effect Audio/PopupOpen"), 1);
    EXPECT_EQ(first->content->transform().LocalScale(), engine::Vec3(1.f, 1.f, 1.f));
    TakeSounds();
    popups()->CloseAllPopup();
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/PopupClose"));
    StepSeconds(0.3);
    ASSERT_FALSE(Shown("PopupChoosePet"));

    popups()->ShowPopup(PopupType::ChoosePet);
    // Popup() would step at least two frames and miss the closed scale, so the new popup is looked
    // up directly.
    PopupChoosePet* popup = Find<PopupChoosePet>("PopupChoosePet");
    ASSERT_NE(popup, nullptr);
    const engine::Transform& panel = popup->content->transform();
    EXPECT_EQ(panel.LocalScale().x, PopupTransition::kClosedScale);
    // The opening sound and the growth are checked after one frame, not at the ShowPopup call.
    Step();
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/PopupOpen"));
    EXPECT_LT(panel.LocalScale().x, 0.9f);
    StepSeconds(0.15);
    EXPECT_GT(panel.LocalScale().x, 1.f);  // out-back overshoot
    StepSeconds(0.15);
    EXPECT_EQ(panel.LocalScale(), engine::Vec3(1.f, 1.f, 1.f));
}

TEST_F(PopupChoosePetTest, AfterAPetIsChosenARestartGoesStraightToTheBoard) {
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(Tap("card@Pet1"));
    ASSERT_TRUE(Tap("btnConfirm"));
    // Lets the closing popup finish before the scene is restarted.
    StepSeconds(0.5);
    GameScenes::Restart(engine());
    // Both conditions matter: the game scene can be active while the loading popup still covers
    // it.
    ASSERT_TRUE(StepUntil(
        [this] { return engine().scenes().ActiveScene() == "scn_Game" && !engine().Find("PopupLoading"); }, 3.0));
    // Gives a pet choice time to open; checking at once could pass merely because it was too
    // early.
    StepSeconds(0.5);
    EXPECT_FALSE(Shown("PopupChoosePet"));
    EXPECT_EQ(PetCount(), 1u);
    EXPECT_EQ(models().petChooseModel->PetId(), PetChooseModel::NONE);  // never saved
}

}  // namespace
}  // namespace Zorvale::testing
