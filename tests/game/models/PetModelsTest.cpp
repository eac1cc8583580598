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

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/models/PetChooseModel.h"
#include "game/models/PetModel.h"
#include "tests/game/models/ModelsFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the pet models inside a booted game and compares what they announce, store and log. Each
// test starts from a fresh boot with listeners attached. Tests of loading then put a JSON record
// into the store and call Boot again, so the list reads and repairs it. After such a second boot
// the tests fetch the list and its pets from models() anew instead of using earlier references.
// Tests that expect a repair open their log capture before the boot, because the errors are
// written while the record loads.
class PetModelsTest : public ModelsFixture {
protected:
    void SetUp() override {
        ModelsFixture::SetUp();
        Boot();
        // The listeners are attached to the booted game, so Boot has to come first. What loading
        // announces is therefore not in the log, and a test can compare the entries with exactly
        // what it caused itself.
        events.Listen(game(), PetModel::dataChangedEvent);
        events.Listen(game(), PetListModel::dataChangedEvent);
        events.Listen(game(), PetChooseModel::dataChangedEvent);
    }
    // Holds one text per event in order of arrival, such as "PetModel.dataChanged:LvHp". Tests
    // that build up state first clear the entries before the step they check.
    EventLog events;
};

TEST_F(PetModelsTest, ConstructorsGiveTheirDefaults) {
    // The default constructor leaves the levels at 0, while a pet made from an id and a slot
    // starts them at 1. Level 0 is not playable: loading turns it into 1.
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

    // With three numbers after the id the arguments are the levels of HP, attack and armor, not a
    // slot. Here 5, 6 and 7 become those levels, and the slot stays 0.
    PetModel enemy("Pet1_2", 5, 6, 7);
    EXPECT_EQ(enemy.SlotId(), 0);
    EXPECT_EQ(enemy.LvHp(), 5);
    EXPECT_EQ(enemy.LvAttack(), 6);
    EXPECT_EQ(enemy.LvArmor(), 7);
    EXPECT_EQ(enemy.ExpAttack(), 0.0);
}

// One row of the setter test. The name is the property part of the expected event, and the
// function must set a value that differs from a new PetModel("Pet1", 0); otherwise even its first
// call would be silent.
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
        // Each setter gets a new pet, so its value is a real change: slot 0 to 3, a level 1 to 4,
        // experience 0 to 2.5.
        PetModel pet("Pet1", 0);
        // This pet does not belong to the list model, so the test hands it the game. The listeners
        // sit on the game, and the pet's events have to go through it to be logged.
        pet.SetApp(&game());
        events.entries.clear();
        setter.set(pet);
        // The second call sets the value the pet already has. A setter that announced without
        // comparing would leave two entries here instead of one.
        setter.set(pet);
        EXPECT_THAT(events.entries, ElementsAre(std::string("PetModel.dataChanged:") + setter.name)) << setter.name;
    }
    PetModel pet("Pet1", 0);
    pet.SetApp(&game());
    events.entries.clear();
    // The id is put together at run time, so it equals "Pet1" in content without being the same
    // string object. The comparison has to be by content.
    pet.SetPetId(std::string("Pet") + "1");
    pet.SetLvHp(1);
    pet.SetExpHp(0.0);
    pet.SetIsEvolution(false);
    EXPECT_THAT(events.entries, IsEmpty());
}

TEST_F(PetModelsTest, StatTypeMapsOntoItsOwnLevelAndExperienceOnly) {
    PetModel pet("Pet1", 0);
    pet.SetApp(&game());
    // Level and experience calls are mixed over three different stats, so a wrong case in either
    // dispatch shows up as a wrong property name in the events or as a changed neighbour below.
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
    // Undefined and COUNT are values of the enum but name no stat. Setting through them must
    // neither change nor announce anything, and reading through them gives 0.
    pet.SetLevel(StatType::Undefined, 5);
    pet.SetLevel(StatType::COUNT, 5);
    pet.SetExp(StatType::COUNT, 1.0);
    pet.SetExp(StatType::Undefined, 1.0);
    EXPECT_THAT(events.entries, IsEmpty());
    EXPECT_EQ(pet.GetLevel(StatType::COUNT), 0);
    EXPECT_EQ(pet.GetLevel(StatType::Undefined), 0);
    EXPECT_EQ(pet.GetExp(StatType::Undefined), 0.0);
    EXPECT_EQ(pet.GetExp(StatType::COUNT), 0.0);
    // The sum must still be 12, from HP 2, attack 9 and the untouched armor 1. A call with
    // Undefined or COUNT that fell through to a real stat would change it to another number.
    EXPECT_EQ(pet.LvHp() + pet.LvAttack() + pet.LvArmor(), 2 + 9 + 1);
}

TEST_F(PetModelsTest, AddPetAnnouncesOnceAndWritesTheRecordAtOnce) {
    PetListModel& list = *models().petListModel;
    EXPECT_EQ(list.CurrentPet(), nullptr);
    // The pet goes into the current slot, which is what makes CurrentPet find it afterwards.
    // Before this call the list is empty and CurrentPet is null, so callers have to expect null.
    list.AddPet(std::make_shared<PetModel>("Pet3", list.CurrentSlotId()));
    EXPECT_THAT(events.entries, ElementsAre("PetListModel.dataChanged:AddPet"));
    // The record is read without WriteAll, so the text can only come from AddPet itself. The
    // comparison is exact: renaming or reordering a field breaks it, and the evolution flag is not
    // among the saved fields.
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
    // This pet repeats the id of the first one but has its own slot, and the second pet repeats
    // the first one's slot 0. AddPet accepts both duplicates, so the lookups must settle them by
    // list order. Loading is stricter and drops a second pet in an occupied slot.
    auto third = std::make_shared<PetModel>("Pet1", 4);
    list.AddPet(first);
    list.AddPet(second);
    list.AddPet(third);
    EXPECT_EQ(list.GetPet(0), first.get());
    EXPECT_EQ(list.GetPet(4), third.get());
    EXPECT_EQ(list.GetPet(1), nullptr);
    EXPECT_EQ(list.GetPet(std::string("Pet1")), first.get());
    EXPECT_EQ(list.GetPet(std::string("Pet2")), second.get());
    // Ids are compared with their case, so "pet2" does not find "Pet2".
    EXPECT_EQ(list.GetPet(std::string("pet2")), nullptr);
    EXPECT_EQ(list.CurrentPet(), first.get());
    list.SetCurrentSlotId(4);
    list.SetCurrentSlotId(4);
    EXPECT_EQ(list.CurrentPet(), third.get());
    // The entries are counted rather than compared as a whole because the three AddPet events are
    // in the log as well. Two calls with slot 4 give a single event.
    EXPECT_EQ(std::count(events.entries.begin(), events.entries.end(), "PetListModel.dataChanged:CurrentSlotId"), 1);
}

TEST_F(PetModelsTest, LoadedPetsKeepTheirOrderAndUnplayableValuesAreRepaired) {
    store().SetString("KLO_MVC_PETLISTMODEL",
                      R"({"_currentSlotId":1,"_models":[{"_petId":"Pet6","_slotId":1,"_lvHp":0,"_lvAttack":3,)"
                      R"("_lvArmor":2,"_expHp":5,"_expAttack":-4,"_expArmor":1.5},{"_petId":"Pet2","_slotId":0},null]})");
    engine::LogCapture capture;
    Boot();
    const auto& pets = models().petListModel->PetList();
    // Two pets remain of three entries, since the null one is skipped with an error and does not
    // end the loading.
    ASSERT_EQ(pets.size(), 2u);
    EXPECT_EQ(pets[0]->PetId(), "Pet6");
    // Level 0 is raised to 1, and the experience of 5 may stay because level 1 asks 10. The
    // negative attack experience becomes 0, while the valid neighbours 3 and 1.5 are left as they
    // were.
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
    // The level 7 is here as a witness: if the bad experience values made the whole record
    // unreadable, this level would be lost with it.
    pet.SetLvAttack(7);
    // JSON has no notation for NaN or infinity, and nlohmann::json writes both as null. The loader
    // therefore meets null where it wants a number, for two of the three experience fields.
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

// One pet "Pet2" in slot 0 at levels 1 without experience, with the given fields over those.
std::string OnePet(const std::string& fields) {
    nlohmann::ordered_json pet = nlohmann::ordered_json::parse(
        R"({"_petId":"Pet2","_slotId":0,"_lvHp":1,"_lvAttack":1,"_lvArmor":1,"_expHp":0,"_expAttack":0,"_expArmor":0})");
    // The argument is a bare list of JSON members, and update overwrites just the keys it names.
    // With "_lvHp":500 the pet keeps level 1 for attack and armor.
    pet.update(nlohmann::ordered_json::parse("{" + fields + "}"));
    nlohmann::ordered_json record;
    record["_models"] = nlohmann::ordered_json::array({pet});
    record["_currentSlotId"] = 0;
    return record.dump();
}

// One row of the fitting test: the fields laid over the plain pet, the stat to look at, and the
// level and experience expected after loading. The error is a part of the logged text; null means
// that the load must log no error.
struct FitCase {
    const char* fields;
    StatType stat;
    int level;
    double exp;
    const char* error;
};

// The fixture's stat tables have 30 rows; level L asks 10 * L experience.
TEST_F(PetModelsTest, LoadedLevelsAndExperienceAreFittedToTheStatTables) {
    // Experience above a level's need is spent on further levels. Armor level 2 with 25 pays 20,
    // reaches level 3 and keeps 5, which is below the 30 asked there. From level 1, 1e308 climbs
    // to the last row, 30, where nothing is left to buy, so it is cut to that row's need of 300. A
    // level past the table becomes 30 before its experience is fitted.
    const std::vector<FitCase> cases{
        {R"("_lvHp":500)", StatType::HP, 30, 0, "PetModel Pet2: _lvHp 500 is past the last row of Export_Hp; it becomes 30"},
        {R"("_lvArmor":2147483647,"_expArmor":1e308)", StatType::Armor, 30, 300, "_lvArmor 2147483647 is past"},
        {R"("_expAttack":1e308)", StatType::Attack, 30, 300,
         "PetModel Pet2: _expAttack 1e+308 is more than level 1 holds; the pet keeps _lvAttack 30 with 300"},
        {R"("_lvArmor":2,"_expArmor":25)", StatType::Armor, 3, 5,
         "PetModel Pet2: _expArmor 25 is more than level 2 holds; the pet keeps _lvArmor 3 with 5"},
        {R"("_lvHp":30,"_expHp":301.5)", StatType::HP, 30, 300, "_expHp 301.5 is more than level 30 holds"},
        // What play itself leaves: below the row's need, and exactly the need at the last row.
        {R"("_lvHp":30,"_expHp":300)", StatType::HP, 30, 300, nullptr},
        {R"("_lvAttack":29,"_expAttack":289.5)", StatType::Attack, 29, 289.5, nullptr},
        {R"("_lvArmor":1,"_expArmor":9.99)", StatType::Armor, 1, 9.99, nullptr},
    };
    for (const FitCase& c : cases) {
        store().SetString("KLO_MVC_PETLISTMODEL", OnePet(c.fields));
        engine::LogCapture capture;
        Boot();
        const PetModel* pet = models().petListModel->CurrentPet();
        ASSERT_NE(pet, nullptr) << c.fields;
        EXPECT_EQ(pet->GetLevel(c.stat), c.level) << c.fields;
        EXPECT_EQ(pet->GetExp(c.stat), c.exp) << c.fields;
        if (c.error) {
            EXPECT_TRUE(capture.ContainsError(c.error)) << c.fields << "\n" << capture.Errors().front();
        } else {
            // The rows without an error pin the borders: 300 at level 30 is a legal full state,
            // and a repair that treated it as too much would log here.
            EXPECT_THAT(capture.Errors(), IsEmpty()) << c.fields;
        }
        // The fitted pet is what the next write keeps; it loads again without a word.
        models().WriteAll();
        // A second capture starts after the write, so the repairs of the first load do not count.
        // An error here would mean that the fitted values are not stable and get repaired again at
        // each start.
        engine::LogCapture again;
        Boot();
        EXPECT_EQ(models().petListModel->CurrentPet()->GetLevel(c.stat), c.level) << c.fields;
        EXPECT_THAT(again.Errors(), IsEmpty()) << c.fields;
    }
}

TEST_F(PetModelsTest, APetWithAnUnknownIdKeepsItsProgressUnderAKnownId) {
    store().SetString("KLO_MVC_PETLISTMODEL",
                      R"({"_models":[{"_petId":"Dragon","_slotId":0,"_lvHp":7,"_lvAttack":5,"_lvArmor":3,)"
                      R"("_expHp":12.5,"_expAttack":1,"_expArmor":2}],"_currentSlotId":0})");
    engine::LogCapture capture;
    Boot();
    const PetModel* pet = models().petListModel->CurrentPet();
    ASSERT_NE(pet, nullptr) << "the pet-choice popup would open and overwrite the stored pet";
    EXPECT_EQ(pet->PetId(), "Pet1");
    // Only the id is replaced. Level 7 and experience 12.5 are within the tables, since level 7
    // asks 70, so they must come through untouched.
    EXPECT_EQ(pet->LvHp(), 7);
    EXPECT_EQ(pet->LvAttack(), 5);
    EXPECT_EQ(pet->ExpHp(), 12.5);
    EXPECT_TRUE(capture.ContainsError("PetListModel: _petId \"Dragon\" in slot 0 is not in the evolution table; "
                                      "the pet keeps its levels and experience as Pet1"));

    // A second pet takes the first offered id that no other pet has.
    store().SetString("KLO_MVC_PETLISTMODEL",
                      R"({"_models":[{"_petId":"Pet1","_slotId":0},{"_petId":"","_slotId":1,"_lvHp":4}],)"
                      R"("_currentSlotId":1})");
    Boot();
    ASSERT_EQ(models().petListModel->PetList().size(), 2u);
    // Pet1 belongs to the pet in slot 0, so the pet with the empty id becomes Pet2 and keeps its
    // HP level 4.
    EXPECT_EQ(models().petListModel->CurrentPet()->PetId(), "Pet2");
    EXPECT_EQ(models().petListModel->CurrentPet()->LvHp(), 4);
}

TEST_F(PetModelsTest, ASecondPetInASlotIsDroppedAndACurrentSlotWithoutAPetFindsTheFirstPet) {
    store().SetString("KLO_MVC_PETLISTMODEL",
                      R"({"_models":[{"_petId":"Pet3","_slotId":2,"_lvHp":5},{"_petId":"Pet4","_slotId":2,"_lvHp":9},)"
                      R"({"_petId":"Pet5","_slotId":3}],"_currentSlotId":7})");
    engine::LogCapture capture;
    Boot();
    const auto& pets = models().petListModel->PetList();
    ASSERT_EQ(pets.size(), 2u);
    EXPECT_EQ(pets[0]->PetId(), "Pet3");
    // The earlier entry wins even though the dropped pet had level 9. The two are not merged, so
    // the level stays 5.
    EXPECT_EQ(pets[0]->LvHp(), 5);
    EXPECT_EQ(pets[1]->PetId(), "Pet5");
    // Slot 7 holds no pet, so the current slot moves to that of the first remaining pet, Pet3 in
    // slot 2. Without this CurrentPet would be null although pets exist.
    EXPECT_EQ(models().petListModel->CurrentSlotId(), 2);
    EXPECT_EQ(models().petListModel->CurrentPet(), pets[0].get());
    EXPECT_TRUE(capture.ContainsError("PetListModel: _slotId 2 holds Pet3 already; the later pet Pet4 is dropped"));
    EXPECT_TRUE(capture.ContainsError(
        "PetListModel: _currentSlotId 7 holds no pet; the current pet is the one in slot 2"));

    // Writing the repaired list and loading it again must be silent and still give two pets, which
    // shows that the repairs reached the record.
    models().WriteAll();
    engine::LogCapture again;
    Boot();
    EXPECT_EQ(models().petListModel->PetList().size(), 2u);
    EXPECT_THAT(again.Errors(), IsEmpty());
}

TEST_F(PetModelsTest, AnOnlyPetIsKeptHoweverDamagedAndNoPetsLeaveTheSlotAlone) {
    store().SetString("KLO_MVC_PETLISTMODEL",
                      R"({"_models":[{"_petId":"?","_slotId":-4,"_lvHp":-3,"_lvAttack":900,"_expArmor":1e308}],)"
                      R"("_currentSlotId":0})");
    Boot();
    ASSERT_EQ(models().petListModel->PetList().size(), 1u);
    const PetModel* pet = models().petListModel->CurrentPet();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->PetId(), "Pet1");
    // A negative slot is kept, because a slot is only compared and not used as a range here. The
    // current slot 0 holds no pet, so the current slot follows to -4 and CurrentPet is not null.
    EXPECT_EQ(pet->SlotId(), -4);
    EXPECT_EQ(pet->LvHp(), 1);
    EXPECT_EQ(pet->LvAttack(), 30);
    // The record has no armor level, so it starts at 1, and the experience of 1e308 then carries
    // it up to the last row, 30.
    EXPECT_EQ(pet->LvArmor(), 30);

    // A player who has not chosen a pet yet keeps the slot the choice will fill.
    store().SetString("KLO_MVC_PETLISTMODEL", R"({"_models":[],"_currentSlotId":3})");
    engine::LogCapture capture;
    Boot();
    // With no pets there is nothing the current slot could move to, so the repair for a slot
    // without a pet must not run, and slot 3 stays without an error.
    EXPECT_EQ(models().petListModel->CurrentSlotId(), 3);
    EXPECT_THAT(capture.Errors(), IsEmpty());
}

TEST_F(PetModelsTest, PetChoiceIsNeverSaved) {
    PetChooseModel& choose = *models().petChooseModel;
    choose.SetPetId("Pet4");
    choose.SetPetId("Pet4");
    EXPECT_THAT(events.entries, ElementsAre("PetChooseModel.dataChanged:PetId"));
    SaveAndRestart();
    // The model does write a record, but an empty one. After the restart the choice is back at
    // "None", not at "Pet4".
    EXPECT_EQ(Record("KLO_MVC_PETCHOOSEMODEL"), "{}");
    EXPECT_EQ(models().petChooseModel->PetId(), "None");
    PetChooseModel card("Pet2");
    EXPECT_EQ(card.PetId(), "Pet2");
}

}  // namespace
}  // namespace Zorvale::testing
