// The pet models: property events only on change, the stat-type dispatch, the pet list's lookups, AddPet's
// immediate write, repairs of loaded pets, and the pet choice that is never saved.
#include "game/models/PetListModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/models/PetChooseModel.h"
#include "game/models/PetModel.h"
#include "tests/game/models/ModelsFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PetModelsTest : public ModelsFixture {
protected:
    void SetUp() override {
        ModelsFixture::SetUp();
        Boot();
        events.Listen(game(), PetModel::dataChangedEvent);
        events.Listen(game(), PetListModel::dataChangedEvent);
        events.Listen(game(), PetChooseModel::dataChangedEvent);
    }
    EventLog events;
};

TEST_F(PetModelsTest, ConstructorsGiveTheirDefaults) {
    PetModel record;
    EXPECT_EQ(record.PetId(), "");
    EXPECT_EQ(record.LvHp(), 0);
    EXPECT_EQ(record.LvArmor(), 0);

    PetModel mine("Pet4", 2);
    EXPECT_EQ(mine.PetId(), "Pet4");
    EXPECT_EQ(mine.SlotId(), 2);
    for (StatType stat : {StatType::HP, StatType::Attack, StatType::Armor}) {
        EXPECT_EQ(mine.GetLevel(stat), 1);
        EXPECT_EQ(mine.GetExp(stat), 0.0);
    }
    EXPECT_FALSE(mine.IsEvolution());

    PetModel enemy("Pet1_2", 5, 6, 7);
    EXPECT_EQ(enemy.SlotId(), 0);
    EXPECT_EQ(enemy.LvHp(), 5);
    EXPECT_EQ(enemy.LvAttack(), 6);
    EXPECT_EQ(enemy.LvArmor(), 7);
    EXPECT_EQ(enemy.ExpAttack(), 0.0);
}

struct PetSetter {
    const char* name;
    std::function<void(PetModel&)> set;
};

TEST_F(PetModelsTest, EachSetterAnnouncesItsPropertyOnlyWhenTheValueChanges) {
    const std::vector<PetSetter> setters{
        {"PetId", [](PetModel& p) { p.SetPetId("Pet6"); }},
        {"SlotId", [](PetModel& p) { p.SetSlotId(3); }},
        {"LvHp", [](PetModel& p) { p.SetLvHp(4); }},
        {"LvAttack", [](PetModel& p) { p.SetLvAttack(4); }},
        {"LvArmor", [](PetModel& p) { p.SetLvArmor(4); }},
        {"ExpHp", [](PetModel& p) { p.SetExpHp(2.5); }},
        {"ExpAttack", [](PetModel& p) { p.SetExpAttack(2.5); }},
        {"ExpArmor", [](PetModel& p) { p.SetExpArmor(2.5); }},
        {"IsEvolution", [](PetModel& p) { p.SetIsEvolution(true); }},
    };
    for (const PetSetter& setter : setters) {
        PetModel pet("Pet1", 0);
        pet.SetApp(&game());
        events.entries.clear();
        setter.set(pet);
        setter.set(pet);
        EXPECT_THAT(events.entries, ElementsAre(std::string("PetModel.dataChanged:") + setter.name)) << setter.name;
    }
    PetModel pet("Pet1", 0);
    pet.SetApp(&game());
    events.entries.clear();
    pet.SetPetId(std::string("Pet") + "1");
    pet.SetLvHp(1);
    pet.SetExpHp(0.0);
    pet.SetIsEvolution(false);
    EXPECT_THAT(events.entries, IsEmpty());
}

TEST_F(PetModelsTest, StatTypeMapsOntoItsOwnLevelAndExperienceOnly) {
    PetModel pet("Pet1", 0);
    pet.SetApp(&game());
    pet.SetLevel(StatType::Attack, 9);
    pet.SetExp(StatType::Armor, 3.25);
    pet.SetLevel(StatType::HP, 2);
    EXPECT_THAT(events.entries,
                ElementsAre("PetModel.dataChanged:LvAttack", "PetModel.dataChanged:ExpArmor", "PetModel.dataChanged:LvHp"));
    EXPECT_EQ(pet.LvAttack(), 9);
    EXPECT_EQ(pet.GetLevel(StatType::Attack), 9);
    EXPECT_EQ(pet.GetExp(StatType::Armor), 3.25);
    EXPECT_EQ(pet.LvArmor(), 1);
    EXPECT_EQ(pet.ExpAttack(), 0.0);

    events.entries.clear();
    pet.SetLevel(StatType::Undefined, 5);
    pet.SetLevel(StatType::COUNT, 5);
    pet.SetExp(StatType::COUNT, 1.0);
    pet.SetExp(StatType::Undefined, 1.0);
    EXPECT_THAT(events.entries, IsEmpty());
    EXPECT_EQ(pet.GetLevel(StatType::COUNT), 0);
    EXPECT_EQ(pet.GetLevel(StatType::Undefined), 0);
    EXPECT_EQ(pet.GetExp(StatType::Undefined), 0.0);
    EXPECT_EQ(pet.GetExp(StatType::COUNT), 0.0);
    EXPECT_EQ(pet.LvHp() + pet.LvAttack() + pet.LvArmor(), 2 + 9 + 1);
}

TEST_F(PetModelsTest, AddPetAnnouncesOnceAndWritesTheRecordAtOnce) {
    PetListModel& list = *models().petListModel;
    EXPECT_EQ(list.CurrentPet(), nullptr);
    list.AddPet(std::make_shared<PetModel>("Pet3", list.CurrentSlotId()));
    EXPECT_THAT(events.entries, ElementsAre("PetListModel.dataChanged:AddPet"));
    EXPECT_EQ(Record("KLO_MVC_PETLISTMODEL"),
              R"({"_models":[{"_petId":"Pet3","_slotId":0,"_lvHp":1,"_lvAttack":1,"_lvArmor":1,)"
              R"("_expHp":0.0,"_expAttack":0.0,"_expArmor":0.0}],"_currentSlotId":0})");
    ASSERT_NE(list.CurrentPet(), nullptr);
    EXPECT_EQ(list.CurrentPet()->PetId(), "Pet3");
}

TEST_F(PetModelsTest, AddPetWithoutAPetIsLoggedAndChangesNothing) {
    engine::LogCapture capture;
    models().petListModel->AddPet(nullptr);
    EXPECT_TRUE(capture.ContainsError("no pet given"));
    EXPECT_TRUE(models().petListModel->PetList().empty());
    EXPECT_THAT(events.entries, IsEmpty());
    EXPECT_EQ(Record("KLO_MVC_PETLISTMODEL"), "<none>");
}

TEST_F(PetModelsTest, LookupsGiveTheFirstMatchOrNone) {
    PetListModel& list = *models().petListModel;
    auto first = std::make_shared<PetModel>("Pet1", 0);
    auto second = std::make_shared<PetModel>("Pet2", 0);
    auto third = std::make_shared<PetModel>("Pet1", 4);
    list.AddPet(first);
    list.AddPet(second);
    list.AddPet(third);
    EXPECT_EQ(list.GetPet(0), first.get());
    EXPECT_EQ(list.GetPet(4), third.get());
    EXPECT_EQ(list.GetPet(1), nullptr);
    EXPECT_EQ(list.GetPet(std::string("Pet1")), first.get());
    EXPECT_EQ(list.GetPet(std::string("Pet2")), second.get());
    EXPECT_EQ(list.GetPet(std::string("pet2")), nullptr);
    EXPECT_EQ(list.CurrentPet(), first.get());
    list.SetCurrentSlotId(4);
    list.SetCurrentSlotId(4);
    EXPECT_EQ(list.CurrentPet(), third.get());
    EXPECT_EQ(std::count(events.entries.begin(), events.entries.end(), "PetListModel.dataChanged:CurrentSlotId"), 1);
}

TEST_F(PetModelsTest, LoadedPetsKeepTheirOrderAndUnplayableValuesAreRepaired) {
    store().SetString("KLO_MVC_PETLISTMODEL",
                      R"({"_currentSlotId":1,"_models":[{"_petId":"Pet6","_slotId":1,"_lvHp":0,"_lvAttack":3,)"
                      R"("_lvArmor":2,"_expHp":5,"_expAttack":-4,"_expArmor":1.5},{"_petId":"Pet2","_slotId":0},null]})");
    engine::LogCapture capture;
    Boot();
    const auto& pets = models().petListModel->PetList();
    ASSERT_EQ(pets.size(), 2u);
    EXPECT_EQ(pets[0]->PetId(), "Pet6");
    EXPECT_EQ(pets[0]->LvHp(), 1);
    EXPECT_EQ(pets[0]->LvAttack(), 3);
    EXPECT_EQ(pets[0]->ExpHp(), 5.0);
    EXPECT_EQ(pets[0]->ExpAttack(), 0.0);
    EXPECT_EQ(pets[0]->ExpArmor(), 1.5);
    // A pet record without levels starts them at 1.
    EXPECT_EQ(pets[1]->PetId(), "Pet2");
    EXPECT_EQ(pets[1]->LvArmor(), 1);
    EXPECT_EQ(models().petListModel->CurrentPet(), pets[0].get());
    EXPECT_TRUE(capture.ContainsError("PetModel Pet6: _lvHp 0"));
    EXPECT_TRUE(capture.ContainsError("PetModel Pet6: _expAttack"));
    EXPECT_TRUE(capture.ContainsError("empty pet entry"));
}

// Experience that is not a number is written as null; the next start must keep the pets and only
// repair that one value.
TEST_F(PetModelsTest, ExperienceThatIsNotANumberSurvivesARestartAsZero) {
    PetListModel& list = *models().petListModel;
    list.AddPet(std::make_shared<PetModel>("Pet5", 0));
    PetModel& pet = *list.PetList().front();
    pet.SetLvAttack(7);
    pet.SetExpHp(std::numeric_limits<double>::quiet_NaN());
    pet.SetExpArmor(std::numeric_limits<double>::infinity());
    engine::LogCapture capture;
    SaveAndRestart();
    const auto& pets = models().petListModel->PetList();
    ASSERT_EQ(pets.size(), 1u);
    EXPECT_EQ(pets[0]->PetId(), "Pet5");
    EXPECT_EQ(pets[0]->LvAttack(), 7);
    EXPECT_EQ(pets[0]->ExpHp(), 0.0);
    EXPECT_EQ(pets[0]->ExpArmor(), 0.0);
    EXPECT_TRUE(capture.ContainsError("PetModel Pet5: _expHp"));
    EXPECT_TRUE(capture.ContainsError("PetModel Pet5: _expArmor"));
}

TEST_F(PetModelsTest, PetChoiceIsNeverSaved) {
    PetChooseModel& choose = *models().petChooseModel;
    choose.SetPetId("Pet4");
    choose.SetPetId("Pet4");
    EXPECT_THAT(events.entries, ElementsAre("PetChooseModel.dataChanged:PetId"));
    SaveAndRestart();
    EXPECT_EQ(Record("KLO_MVC_PETCHOOSEMODEL"), "{}");
    EXPECT_EQ(models().petChooseModel->PetId(), "None");
    PetChooseModel card("Pet2");
    EXPECT_EQ(card.PetId(), "Pet2");
}

}  // namespace
}  // namespace Zorvale::testing
