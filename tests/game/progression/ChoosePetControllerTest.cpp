// ChoosePetController: the chosen pet becomes the player's one pet, at level 1, stored at once; a stray
// confirm without a valid choice, or with a pet already there, adds nothing.
#include "game/progression/ChoosePetController.h"

#include <gmock/gmock.h>

#include "tests/game/progression/ControllersFixture.h"

namespace Zorvale::testing {
namespace {

class ChoosePetControllerTest : public ControllersFixture {
protected:
    void SetUp() override {
        ControllersFixture::SetUp();
        Boot();
        choose = Make<ChoosePetController>("ChoosePetController");
    }
    ChoosePetController* choose = nullptr;
};

TEST_F(ChoosePetControllerTest, TheChosenPetBecomesTheCurrentPetAtLevelOneAndIsStored) {
    EventLog events;
    events.Listen(game(), PetListModel::dataChangedEvent);
    models().petChooseModel->SetPetId("Pet3");
    choose->ChoosePet();
    ASSERT_EQ(models().petListModel->PetList().size(), 1u);
    const PetModel* pet = models().petListModel->CurrentPet();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->PetId(), "Pet3");
    EXPECT_EQ(pet->SlotId(), 0);
    for (StatType stat : {StatType::HP, StatType::Attack, StatType::Armor}) {
        EXPECT_EQ(pet->GetLevel(stat), 1);
        EXPECT_EQ(pet->GetExp(stat), 0);
    }
    EXPECT_THAT(events.entries, ::testing::ElementsAre("PetListModel.dataChanged:AddPet"));
    const nlohmann::json stored = RecordJson("KLO_MVC_PETLISTMODEL");
    ASSERT_EQ(stored["_models"].size(), 1u);
    EXPECT_EQ(stored["_models"][0]["_petId"], "Pet3");
    EXPECT_EQ(stored["_models"][0]["_lvHp"], 1);

    // A second confirm does not make a second pet in the slot.
    engine::LogCapture capture;
    models().petChooseModel->SetPetId("Pet5");
    choose->ChoosePet();
    EXPECT_TRUE(capture.ContainsError("slot 0 already holds Pet3"));
    EXPECT_EQ(models().petListModel->PetList().size(), 1u);
}

TEST_F(ChoosePetControllerTest, NoValidChoiceIsLoggedAndMakesNoPet) {
    for (const char* id : {"None", "Pet7", ""}) {
        engine::LogCapture capture;
        models().petChooseModel->SetPetId(id);
        choose->ChoosePet();
        EXPECT_TRUE(capture.ContainsError("is not a pet that can be chosen")) << id;
    }
    EXPECT_TRUE(models().petListModel->PetList().empty());
    EXPECT_EQ(Record("KLO_MVC_PETLISTMODEL"), "<none>");
}

}  // namespace
}  // namespace Zorvale::testing
