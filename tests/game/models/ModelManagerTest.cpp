// The registry over a real store: base data of a fresh player, exact records, full round trips, empty,
// unreadable and repaired records, and the stage and quest lists completing themselves from their tables.
#include "game/models/ModelManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/game/models/ModelsFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Ids come out in list order, not sorted, so a comparison with the result checks the order of the
// entries as well as which ones are there.
std::vector<int> StageIds(const StageListModel& list) {
    std::vector<int> ids;
    for (const auto& s : list.StageList()) ids.push_back(s->Id());
    return ids;
}
// Also in list order: stages 1, 2 and 5 won in a list of 1 to 12 give {1, 2, 5}.
std::vector<int> WonIds(const StageListModel& list) {
    std::vector<int> ids;
    for (const auto& s : list.StageList())
        if (s->IsWin()) ids.push_back(s->Id());
    return ids;
}
std::vector<int> QuestIdsOf(const QuestListModel& list) {
    std::vector<int> ids;
    for (const auto& q : list.QuestList()) ids.push_back(q->Id());
    return ids;
}
// Both ends are included: Range(1, 12) gives twelve ids. A from above to gives an empty vector.
std::vector<int> Range(int from, int to) {
    std::vector<int> ids;
    for (int i = from; i <= to; ++i) ids.push_back(i);
    return ids;
}

// Where the n-th damaged record of key is kept, written out as the store holds it.
std::string Backup(const std::string& key, int n) {
    // Backup("KLO_MVC_USERMODEL", 1) gives "KLO_MVC_USERMODEL.damaged.1". The tests look for the
    // first backup under number 1, not 0.
    std::string backup = key;
    backup.append(".damaged.").append(std::to_string(n));
    return backup;
}

// The order matters: the fresh store test compares this list with the registered models position
// by position. The other tests use it to plant or read a record for every model, so a newly
// registered model needs its key here, at its place in the registration order.
const std::vector<std::string> kKeys{
    "KLO_MVC_PETLISTMODEL",  "KLO_MVC_STAGELISTMODEL", "KLO_MVC_FOODLISTMODEL", "KLO_MVC_FACTORYMODEL",
    "KLO_MVC_SETTINGMODEL",  "KLO_MVC_PETCHOOSEMODEL", "KLO_MVC_CURRENCYMODEL", "KLO_MVC_INGAMEMODEL",
    "KLO_MVC_USERMODEL",     "KLO_MVC_QUESTLISTMODEL"};

class ModelManagerTest : public ModelsFixture {
protected:
    // Every model holds what a new player starts with.
    void ExpectBaseData() {
        ModelManager& m = models();
        EXPECT_TRUE(m.petListModel->PetList().empty());
        EXPECT_EQ(m.petListModel->CurrentSlotId(), 0);
        EXPECT_EQ(m.petListModel->CurrentPet(), nullptr);
        EXPECT_THAT(StageIds(*m.stageListModel), ElementsAreArray(Range(1, kStageRows)));
        EXPECT_TRUE(WonIds(*m.stageListModel).empty());
        // A failed ASSERT leaves only this helper, not the test that called it. It guards the
        // dereference on the next line; the remaining base data checks are then skipped while the
        // caller carries on.
        ASSERT_NE(m.stageListModel->FocusStage(), nullptr);
        EXPECT_EQ(m.stageListModel->FocusStage()->Id(), 1);
        EXPECT_TRUE(m.foodListModel->FoodList().empty());
        EXPECT_EQ(m.factoryModel->Level(), 1);
        EXPECT_EQ(m.factoryModel->Pieces(), 0);
        EXPECT_TRUE(m.settingModel->IsSound());
        EXPECT_TRUE(m.settingModel->IsMusic());
        EXPECT_EQ(m.petChooseModel->PetId(), "None");
        // CorruptRecordTest sets this same 60 by hand before it calls the helper, so a change of
        // the starting value has to be made there too.
        EXPECT_EQ(m.currencyModel->FoodCreate(), 60);
        EXPECT_EQ(m.inGameModel->RollAmountInPhase(), 0);
        EXPECT_EQ(m.inGameModel->PickupFood(), nullptr);
        EXPECT_EQ(m.userModel->AdsAmount(), 0);
        EXPECT_FALSE(m.userModel->IsGetFreeAutoMerge());
        // The smallest date stands for a start that was never set, and its text has no offset. The
        // last online time instead starts at the clock's present time, which the fixture holds at
        // Start().
        EXPECT_EQ(m.userModel->StartAutoMerge().ToIso(), "0001-01-01T00:00:00");
        EXPECT_EQ(m.userModel->LastOnline().ToIso(), Start().ToIso());
        EXPECT_FALSE(m.userModel->IsAutoMerge());
        // Quests follow the rows of the table, 3, 1, 2, 7, 5, 4, 6, so sorting them by id anywhere
        // along the way would fail here.
        EXPECT_THAT(QuestIdsOf(*m.questListModel), ElementsAreArray(QuestIds()));
        for (const auto& q : m.questListModel->QuestList()) {
            EXPECT_EQ(q->Counter(), 0) << q->Id();
            EXPECT_FALSE(q->IsClaim()) << q->Id();
        }
    }
};

TEST_F(ModelManagerTest, FreshStoreRegistersTheTenModelsInOrderWithBaseData) {
    // Made before Boot(), because the errors of interest are those logged while the models load.
    engine::LogCapture capture;
    Boot();
    std::vector<std::string> keys;
    for (const auto& model : models().models()) keys.push_back(ModelManager::GetKey(*model));
    EXPECT_EQ(keys, kKeys);
    ExpectBaseData();
    EXPECT_TRUE(capture.Errors().empty()) << ::testing::PrintToString(capture.Errors());
}

TEST_F(ModelManagerTest, RecordsOfAFreshPlayerAreExactCompactJson) {
    Boot();
    models().WriteAll();
    EXPECT_EQ(Record("KLO_MVC_CURRENCYMODEL"), R"({"_foodCreate":60})");
    EXPECT_EQ(Record("KLO_MVC_FACTORYMODEL"), R"({"_level":1,"_pieces":0})");
    EXPECT_EQ(Record("KLO_MVC_SETTINGMODEL"), R"({"_isSound":true,"_isMusic":true})");
    // Both models write an empty object because none of their state is saved.
    // EveryRecordReadsBackToEqualState shows the other side: a chosen pet and a roll count are
    // back at their starting values after a restart.
    EXPECT_EQ(Record("KLO_MVC_PETCHOOSEMODEL"), "{}");
    EXPECT_EQ(Record("KLO_MVC_INGAMEMODEL"), "{}");
    EXPECT_EQ(Record("KLO_MVC_PETLISTMODEL"), R"({"_models":[],"_currentSlotId":0})");
    EXPECT_EQ(Record("KLO_MVC_FOODLISTMODEL"), R"({"_models":[]})");
    // The two dates show both forms of the text: the unset one ends without an offset, the clock's
    // one carries +02:00. Neither has a fraction, since the milliseconds are zero.
    EXPECT_EQ(Record("KLO_MVC_USERMODEL"),
              R"({"_startAutoMerge":"0001-01-01T00:00:00","_lastOnline":"2026-12-23T08:49:13+02:00",)"
              R"("_adsAmount":0,"_isGetFreeAutoMerge":false,"_guideStep":0})");
    std::string stages = R"({"_models":[)";
    // The comma is put before each entry except the first, so the text starts
    // [{"_id":1,"_isWin":false},{"_id":2, and no comma is left before the closing bracket.
    for (int id = 1; id <= kStageRows; ++id)
        stages += (id > 1 ? "," : "") + std::string(R"({"_id":)") + std::to_string(id) + R"(,"_isWin":false})";
    EXPECT_EQ(Record("KLO_MVC_STAGELISTMODEL"), stages + "]}");
    std::string quests = R"({"_models":[)";
    // The ids are not ascending, so the first entry is recognised by comparing with the front id,
    // 3. This works only while no id occurs twice in QuestIds().
    for (int id : QuestIds())
        quests += (id != QuestIds().front() ? "," : "") + std::string(R"({"_id":)") + std::to_string(id) +
                  R"(,"_counter":0,"_isClaim":false})";
    EXPECT_EQ(Record("KLO_MVC_QUESTLISTMODEL"), quests + "]}");
}

TEST_F(ModelManagerTest, EveryRecordReadsBackToEqualState) {
    Boot();
    ModelManager& m = models();
    // Every value set from here on differs from its base value, so a field that is lost on the way
    // to the record or back cannot pass by falling back to its default.
    auto first = std::make_shared<PetModel>("Pet2", 0);
    first->SetLvHp(12);
    first->SetLvAttack(3);
    first->SetLvArmor(7);
    first->SetExpHp(0.1);
    first->SetExpAttack(23.4567);  // below the 30 that level 3 asks: a state play can leave
    first->SetExpArmor(1e-9);
    first->SetIsEvolution(true);
    m.petListModel->AddPet(first);
    m.petListModel->AddPet(std::make_shared<PetModel>("Pet5", 1));
    // Slot 1 holds Pet5, the second pet added. Only the slot number is stored, so after the
    // restart CurrentPet() has to find the pet again through it.
    m.petListModel->SetCurrentSlotId(1);
    m.foodListModel->AddFood(std::make_shared<FoodModel>(4, 7));
    m.foodListModel->AddFood(std::make_shared<FoodModel>(1, 0));
    m.foodListModel->AddFood(std::make_shared<FoodModel>(9, 11));
    m.factoryModel->SetLevel(3);
    m.factoryModel->SetPieces(17);
    m.settingModel->SetIsSound(false);
    m.settingModel->SetIsMusic(false);
    m.petChooseModel->SetPetId("Pet3");
    m.currencyModel->SetFoodCreate(7);
    m.inGameModel->SetRollAmountInPhase(2);
    // The wins leave a gap on purpose: with 1, 2 and 5 won, the stage in focus must be 3, the
    // first one not won, and not 6, the one after the highest win.
    m.stageListModel->GetStage(1)->SetIsWin(true);
    m.stageListModel->GetStage(2)->SetIsWin(true);
    m.stageListModel->GetStage(5)->SetIsWin(true);
    m.questListModel->GetQuest(7)->SetCounter(9);
    m.questListModel->GetQuest(4)->SetIsClaim(true);
    // The arguments end with milliseconds and the offset in minutes: 250 and 330 become
    // ".2500000+05:30" in the text checked below. The fraction is written with seven digits.
    const engine::DateTime lastOnline(2026, 12, 22, 23, 59, 58, 250, 330);   // +05:30
    const engine::DateTime autoMerge(2026, 12, 23, 8, 47, 0, 0, -180);       // -03:00
    m.userModel->SetLastOnline(lastOnline);
    m.userModel->SetStartAutoMerge(autoMerge);
    m.userModel->SetAdsAmount(13);
    m.userModel->SetIsGetFreeAutoMerge(true);

    // The reference m leads to the game that this call destroys, so everything after it has to go
    // through r, taken from the new game.
    SaveAndRestart();
    engine::LogCapture capture;
    ModelManager& r = models();

    ASSERT_EQ(r.petListModel->PetList().size(), 2u);
    const PetModel& pet = *r.petListModel->PetList()[0];
    EXPECT_EQ(pet.PetId(), "Pet2");
    EXPECT_EQ(pet.SlotId(), 0);
    EXPECT_EQ(pet.LvHp(), 12);
    EXPECT_EQ(pet.LvAttack(), 3);
    EXPECT_EQ(pet.LvArmor(), 7);
    // These compare for exact equality, not for nearness, so the record must hold enough digits to
    // give back the very same double, even for 0.1 and 1e-9.
    EXPECT_EQ(pet.ExpHp(), 0.1);
    EXPECT_EQ(pet.ExpAttack(), 23.4567);
    EXPECT_EQ(pet.ExpArmor(), 1e-9);
    // It was set to true before the restart. The flag is not part of the record, so a loaded pet
    // starts without it.
    EXPECT_FALSE(pet.IsEvolution());
    EXPECT_EQ(r.petListModel->PetList()[1]->PetId(), "Pet5");
    EXPECT_EQ(r.petListModel->CurrentSlotId(), 1);
    ASSERT_NE(r.petListModel->CurrentPet(), nullptr);
    EXPECT_EQ(r.petListModel->CurrentPet()->PetId(), "Pet5");

    std::vector<std::pair<int, int>> food;
    for (const auto& f : r.foodListModel->FoodList()) food.emplace_back(f->Level(), f->SlotId());
    // The order is the one in which the food was added, neither by level nor by slot: level 4 in
    // slot 7 comes first, level 1 in slot 0 second.
    EXPECT_THAT(food, ElementsAre(std::pair(4, 7), std::pair(1, 0), std::pair(9, 11)));
    EXPECT_EQ(r.factoryModel->Level(), 3);
    EXPECT_EQ(r.factoryModel->Pieces(), 17);
    EXPECT_FALSE(r.settingModel->IsSound());
    EXPECT_FALSE(r.settingModel->IsMusic());
    EXPECT_EQ(r.currencyModel->FoodCreate(), 7);
    // Neither is saved.
    EXPECT_EQ(r.petChooseModel->PetId(), "None");
    EXPECT_EQ(r.inGameModel->RollAmountInPhase(), 0);

    EXPECT_THAT(StageIds(*r.stageListModel), ElementsAreArray(Range(1, kStageRows)));
    EXPECT_THAT(WonIds(*r.stageListModel), ElementsAre(1, 2, 5));
    EXPECT_EQ(r.stageListModel->FocusStage()->Id(), 3);
    EXPECT_THAT(QuestIdsOf(*r.questListModel), ElementsAreArray(QuestIds()));
    EXPECT_EQ(r.questListModel->GetQuest(7)->Counter(), 9);
    EXPECT_TRUE(r.questListModel->GetQuest(4)->IsClaim());
    EXPECT_FALSE(r.questListModel->GetQuest(7)->IsClaim());

    // The offset is kept as it was written instead of being turned into the clock's +02:00, so the
    // text shows the local time at which the player was last online.
    EXPECT_EQ(r.userModel->LastOnline().ToIso(), "2026-12-22T23:59:58.2500000+05:30");
    EXPECT_EQ(r.userModel->LastOnline().UtcOffsetMinutes(), 330);
    EXPECT_EQ(r.userModel->LastOnline(), lastOnline);
    EXPECT_EQ(r.userModel->StartAutoMerge().ToIso(), "2026-12-23T08:47:00-03:00");
    EXPECT_EQ(r.userModel->AdsAmount(), 13);
    EXPECT_TRUE(r.userModel->IsGetFreeAutoMerge());
    EXPECT_TRUE(capture.Errors().empty()) << ::testing::PrintToString(capture.Errors());

    // And a second round gives the very same records.
    std::vector<std::string> before;
    // These texts were written from the values set by hand. The ones they are compared with come
    // from values that have been through a record, so a value that drifts a little with each save
    // shows up here.
    for (const auto& key : kKeys) before.push_back(Record(key));
    SaveAndRestart();
    models().WriteAll();
    for (size_t i = 0; i < kKeys.size(); ++i) EXPECT_EQ(Record(kKeys[i]), before[i]) << kKeys[i];
}

TEST_F(ModelManagerTest, TheSmallestDateTimeRoundTrips) {
    Boot();
    // Only the last online time is set; the start of the auto merge already has the smallest value
    // as its base data. Both must survive the text form, where year 1 is written without an
    // offset.
    models().userModel->SetLastOnline(engine::DateTime::MinValue());
    SaveAndRestart();
    EXPECT_EQ(models().userModel->StartAutoMerge(), engine::DateTime::MinValue());
    EXPECT_FALSE(models().userModel->StartAutoMerge().HasOffset());
    EXPECT_EQ(models().userModel->LastOnline(), engine::DateTime::MinValue());
    // The clock stands in December 2026, so a last online time in year 1 lies on an earlier day.
    EXPECT_TRUE(models().userModel->IsPreviousDay());
}

class EmptyRecordTest : public ModelManagerTest, public ::testing::WithParamInterface<const char*> {};

// All three texts are objects without members and differ only in white space. They must give base
// data without a logged error, unlike the empty text in the next test, which is not JSON at all.
TEST_P(EmptyRecordTest, CountsAsNoRecordForEveryModel) {
    for (const auto& key : kKeys) store().SetString(key, GetParam());
    engine::LogCapture capture;
    Boot();
    ExpectBaseData();
    EXPECT_TRUE(capture.Errors().empty()) << ::testing::PrintToString(capture.Errors());
}

INSTANTIATE_TEST_SUITE_P(Braces, EmptyRecordTest, ::testing::Values("{}", "{ }", " {  } "));

// The empty text under a key is a damaged record: every model starts from base data, each says so.
TEST_F(ModelManagerTest, EmptyTextRecordsAreLoggedAndKept) {
    for (const auto& key : kKeys) store().SetString(key, "");
    engine::LogCapture capture;
    Boot();
    ExpectBaseData();
    // Exactly one error for each key, ten in all: an empty record is reported once as a whole and
    // not once more for each field that falls back to its base value.
    EXPECT_EQ(capture.Errors().size(), kKeys.size());
    for (const auto& key : kKeys) {
        EXPECT_TRUE(capture.ContainsError(key + ": the record is empty")) << key;
        EXPECT_TRUE(store().HasKey(Backup(key, 1))) << key;
    }
}

// One damaged record: the text is planted under the key, and at least one logged error must
// contain the given part. Further errors from the same record are allowed.
struct CorruptCase {
    const char* key;
    const char* record;
    const char* error;  // part of the logged error
};

// Names the case in test listings by the record it breaks.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.key << " " << c.error; }

class CorruptRecordTest : public ModelManagerTest, public ::testing::WithParamInterface<CorruptCase> {};

// Checks that damage stays within one model. A sound currency record with the value 9 is planted
// beside the damaged one, except where the currency record is itself the damaged one.
TEST_P(CorruptRecordTest, GivesBaseDataAndALoggedErrorWhileTheOthersLoad) {
    const CorruptCase& c = GetParam();
    // A sound record beside the broken one still loads.
    if (std::string(c.key) != "KLO_MVC_CURRENCYMODEL") store().SetString("KLO_MVC_CURRENCYMODEL", R"({"_foodCreate":9})");
    store().SetString(c.key, c.record);
    engine::LogCapture capture;
    Boot();
    EXPECT_TRUE(capture.ContainsError(c.error)) << ::testing::PrintToString(capture.Errors());
    ModelManager& m = models();
    if (std::string(c.key) != "KLO_MVC_CURRENCYMODEL") {
        EXPECT_EQ(m.currencyModel->FoodCreate(), 9);
        // The neighbour has proved that it loaded its 9. Setting it to the starting value lets
        // ExpectBaseData(), which wants 60, serve both kinds of case.
        m.currencyModel->SetFoodCreate(60);
    }
    ExpectBaseData();
}

// A case fits here only if nothing it still holds differs from base data, as damaged records are
// repaired value by value. The quest record does: quest 3 survives from {"_id":3}, but with a
// counter of 0 and not claimed, and it is also the first row of the table, so the completed list
// has the usual order. Starting with quest 1 would change that order and fail.
INSTANTIATE_TEST_SUITE_P(
    Records, CorruptRecordTest,
    ::testing::Values(CorruptCase{"KLO_MVC_CURRENCYMODEL", R"({"_foodCreate":)", "not valid JSON"},
                      CorruptCase{"KLO_MVC_CURRENCYMODEL", R"({"_foodCreate":"sixty"})", "_foodCreate"},
                      CorruptCase{"KLO_MVC_FACTORYMODEL", "[1,2]", "not a JSON object"},
                      CorruptCase{"KLO_MVC_PETLISTMODEL", R"({"_models":[5],"_currentSlotId":"0"})",
                                  "_models[0] = 5"},
                      CorruptCase{"KLO_MVC_STAGELISTMODEL", R"({"_models":"all won"})", "_models"},
                      CorruptCase{"KLO_MVC_QUESTLISTMODEL", R"({"_models":[{"_id":3},7]})", "_models"},
                      CorruptCase{"KLO_MVC_USERMODEL", R"({"_lastOnline":"yesterday","_adsAmount":5.5})",
                                  "_lastOnline"},
                      CorruptCase{"KLO_MVC_SETTINGMODEL", R"({"_isSound":0,"_isMusic":1})", "_isSound"},
                      CorruptCase{"KLO_MVC_FOODLISTMODEL", R"({"_models":[true]})", "_models[0] = true"}));

// A damaged record is repaired, not thrown away: the values it still holds stay, the damaged ones take
// what a new player starts with, and the original text is kept under a backup key.
TEST_F(ModelManagerTest, RepairedRecordsKeepTheirSoundValues) {
    const std::string user = R"({"_startAutoMerge":"0001-01-01T00:00:00","_lastOnline":"yesterday",)"
                             R"("_adsAmount":5,"_isGetFreeAutoMerge":true,"_guideStep":0})";
    store().SetString("KLO_MVC_USERMODEL", user);
    store().SetString("KLO_MVC_SETTINGMODEL", R"({"_isSound":0,"_isMusic":false})");
    // A whole number written as 3.0 has a usable value but the wrong form: the level is read as 3
    // and the field is still reported. The text "many" holds no number, so the pieces fall back to
    // 0.
    store().SetString("KLO_MVC_FACTORYMODEL", R"({"_level":3.0,"_pieces":"many"})");
    engine::LogCapture capture;
    Boot();
    EXPECT_EQ(models().userModel->LastOnline(), Start());
    EXPECT_EQ(models().userModel->AdsAmount(), 5);
    EXPECT_TRUE(models().userModel->IsGetFreeAutoMerge());
    // The number 0 is not taken for false: the sound setting falls back to its starting value
    // true, while the valid false beside it is kept.
    EXPECT_TRUE(models().settingModel->IsSound());
    EXPECT_FALSE(models().settingModel->IsMusic());
    EXPECT_EQ(models().factoryModel->Level(), 3);
    EXPECT_EQ(models().factoryModel->Pieces(), 0);
    EXPECT_TRUE(capture.ContainsError(R"(KLO_MVC_USERMODEL: _lastOnline = "yesterday")"));
    EXPECT_TRUE(capture.ContainsError("KLO_MVC_SETTINGMODEL: _isSound = 0"));
    EXPECT_TRUE(capture.ContainsError("KLO_MVC_FACTORYMODEL: _level = 3.0"));
    EXPECT_TRUE(capture.ContainsError(R"(KLO_MVC_FACTORYMODEL: _pieces = "many")"));
    EXPECT_EQ(Record(Backup("KLO_MVC_USERMODEL", 1)), user);

    // Written and read again, the repaired records are sound.
    models().WriteAll();
    // Drops the errors of the first load, so that the check below speaks only of the load of the
    // rewritten records.
    capture.Clear();
    Boot();
    EXPECT_TRUE(capture.Errors().empty()) << ::testing::PrintToString(capture.Errors());
    EXPECT_EQ(models().factoryModel->Level(), 3);
    EXPECT_EQ(models().userModel->AdsAmount(), 5);
}

// Whatever a load repaired, the record it writes is sound: it loads again without a word and writes
// the very same text.
TEST_F(ModelManagerTest, ARepairedRecordWritesTextThatLoadsBackToItself) {
    // Mixes the kinds of damage: whole numbers written with a fraction, wrong types, numbers out
    // of range, null, entries that are not objects, missing and unknown members. The test does not
    // say what each becomes, only that the result is stable, so new damage can be added without
    // working out its repair.
    const std::vector<std::pair<std::string, std::string>> damaged{
        {"KLO_MVC_PETLISTMODEL",
         R"({"_models":[{"_petId":"Pet2","_slotId":0.0,"_lvHp":2.0,"_lvAttack":[1],"_lvArmor":3,"_expHp":"1",)"
         R"("_expAttack":1e300,"_expArmor":null},null,{"_petId":7}],"_currentSlotId":1.0})"},
        {"KLO_MVC_FOODLISTMODEL", R"({"_models":[{"_level":2.0,"_slotId":3},{},{"_level":1,"_slotId":-0.0},"x"]})"},
        {"KLO_MVC_STAGELISTMODEL", R"({"_models":[{"_id":2,"_isWin":1},{"_id":1.0,"_isWin":true},{"_id":"3"}]})"},
        {"KLO_MVC_QUESTLISTMODEL", R"({"_models":[{"_id":3,"_counter":4.0,"_isClaim":"no"},[],{"_id":7}]})"},
        {"KLO_MVC_USERMODEL", R"({"_startAutoMerge":5,"_lastOnline":"2026-12-22T10:00:00.5+01:00",)"
                              R"("_adsAmount":2.0,"_isGetFreeAutoMerge":null,"_guideStep":"2"})"},
        {"KLO_MVC_FACTORYMODEL", R"({"_level":2.0,"_pieces":-1e30})"},
        {"KLO_MVC_CURRENCYMODEL", R"({"_foodCreate":12.0,"_extra":{"a":[1,2]}})"},
        {"KLO_MVC_SETTINGMODEL", R"({"_isSound":"false","_isMusic":false})"},
    };
    for (const auto& [key, record] : damaged) store().SetString(key, record);
    {
        // The repairs are expected to log errors. They get a capture of their own, which ends with
        // the block, so the one made further down starts empty and must stay so.
        engine::LogCapture repairs;
        Boot();
        models().WriteAll();
    }
    std::vector<std::string> first;
    for (const auto& key : kKeys) first.push_back(Record(key));
    engine::LogCapture capture;
    Boot();
    models().WriteAll();
    for (size_t i = 0; i < kKeys.size(); ++i) EXPECT_EQ(Record(kKeys[i]), first[i]) << kKeys[i];
    EXPECT_TRUE(capture.Errors().empty()) << ::testing::PrintToString(capture.Errors());
    // After two loads and two writes the first backup still holds the original text, character for
    // character.
    for (const auto& [key, record] : damaged) EXPECT_EQ(Record(Backup(key, 1)), record) << key;
}

TEST_F(ModelManagerTest, StoredStageListIsCompletedFromTheTable) {
    std::string stages = R"({"_models":[)";
    // The record knows ten stages, the first four won, while the table has twelve. Stages 11 and
    // 12 must be added at the end, not won, and the focus falls on 5.
    for (int id = 1; id <= 10; ++id)
        stages += (id > 1 ? "," : "") + std::string(R"({"_id":)") + std::to_string(id) + R"(,"_isWin":)" +
                  (id <= 4 ? "true" : "false") + "}";
    store().SetString("KLO_MVC_STAGELISTMODEL", stages + "]}");
    Boot();
    EXPECT_THAT(StageIds(*models().stageListModel), ElementsAreArray(Range(1, 12)));
    EXPECT_THAT(WonIds(*models().stageListModel), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(models().stageListModel->FocusStage()->Id(), 5);
}

// A stage the table dropped stays in the record but is never the next one: it has no enemy to fight, and
// the stage quests would count every stage below its number as won.
TEST_F(ModelManagerTest, StoredStagesKeepTheirOrderAndStagesTheTableDroppedStayUnoffered) {
    store().SetString("KLO_MVC_STAGELISTMODEL",
                      R"({"_models":[{"_id":2,"_isWin":true},{"_id":99,"_isWin":false},{"_id":1,"_isWin":true}]})");
    engine::LogCapture capture;
    Boot();
    // Stored entries keep their places, even out of order; the ids the record lacks follow in
    // table order, which gives 2, 99, 1, 3, 4 up to 12.
    std::vector<int> expected{2, 99, 1};
    for (int id = 3; id <= 12; ++id) expected.push_back(id);
    EXPECT_THAT(StageIds(*models().stageListModel), ElementsAreArray(expected));
    // Stage 99 comes earlier in the list and is not won either, but it is passed over because the
    // table has no row for it.
    EXPECT_EQ(models().stageListModel->FocusStage()->Id(), 3);
    EXPECT_TRUE(capture.ContainsError(
        "StageListModel: stage _id 99 has no row in Export_Stage; it is kept but never offered"));
    // Now 99 is the only stage left that is not won. The focus must become null instead of falling
    // back to it.
    for (int id = 3; id <= 12; ++id) models().stageListModel->GetStage(id)->SetIsWin(true);
    EXPECT_EQ(models().stageListModel->FocusStage(), nullptr) << "every stage that can be played is won";
}

TEST_F(ModelManagerTest, StoredQuestListIsCompletedInFileOrder) {
    store().SetString("KLO_MVC_QUESTLISTMODEL",
                      R"({"_models":[{"_id":5,"_counter":0,"_isClaim":true},{"_id":7,"_counter":4,"_isClaim":false}]})");
    Boot();
    // The stored 5 and 7 stay in front in their stored order. The rest follows the table's 3, 1,
    // 2, 7, 5, 4, 6 with those two left out: 3, 1, 2, 4, 6.
    EXPECT_THAT(QuestIdsOf(*models().questListModel), ElementsAre(5, 7, 3, 1, 2, 4, 6));
    EXPECT_TRUE(models().questListModel->GetQuest(5)->IsClaim());
    EXPECT_EQ(models().questListModel->GetQuest(7)->Counter(), 4);
    EXPECT_EQ(models().questListModel->GetQuest(6)->Counter(), 0);
}

TEST_F(ModelManagerTest, ReloadingTheStageListAnnouncesTheWholeListOnceEvenWhenItIsCompleted) {
    store().SetString("KLO_MVC_STAGELISTMODEL", R"({"_models":[{"_id":1,"_isWin":true}]})");
    Boot();
    // Listening starts after Boot(), since the bus belongs to the game made there, and so the
    // first load leaves nothing in the log.
    EventLog events;
    events.Listen(game(), StageListModel::dataChangedEvent);
    events.Listen(game(), StageModel::dataChangedEvent);
    EXPECT_TRUE(models().ReadModel(*models().stageListModel));
    // Nothing follows the colon because a change of the whole list carries an empty data name.
    // Restoring stage 1 as won and adding the missing stages must not announce anything for single
    // stages.
    EXPECT_THAT(events.entries, ElementsAre("StageListModel.dataChanged:"));
    EXPECT_THAT(StageIds(*models().stageListModel), ElementsAreArray(Range(1, 12)));
    EXPECT_THAT(WonIds(*models().stageListModel), ElementsAre(1));
}

}  // namespace
}  // namespace Zorvale::testing
