// Records: exact compact text in declaration order, in-place reading, hooks, the reload event, bad records
// and the loader's field-by-field repair of damaged ones.
#include "framework/mvc/ModelBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/mvc/DataChangedEvent.h"
#include "tests/framework/mvc/TestModels.h"

namespace KLOFramework::MVC {
namespace {

using ::testing::ElementsAre;
using mvctest::CurrencyModel;
using mvctest::PetKind;
using mvctest::PetListModel;
using mvctest::PetModel;

// Checks how a model turns its declared fields into a JSON record and back. GetDataJson writes,
// InitWithJsonData reads all or nothing, and LoadRecord repairs a damaged record field by field
// and reports Loaded, Repaired or Unreadable. The fixture listens on the application's bus and
// keeps the name and sender of each event from two model classes, so a test can tell a setter's
// change from a reload. A model announces only after SetApp, which is why some tests call it and
// others leave it out.
class ModelBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto* type : {&CurrencyModel::dataChangedEvent, &PetListModel::dataChangedEvent})
            app->eventManager.Listen(*type, EventManager::EventListener([this](const EventBase& e) {
                                         // The cast tells a data change from a plain event, which
                                         // would show up as <plain> in the list.
                                         const auto* changed = dynamic_cast<const DataChangedEvent*>(&e);
                                         // A reload has an empty data name, so its entry ends with
                                         // the colon; a setter's entry goes on with the name of
                                         // the value.
                                         events.push_back(e.eventType().name() + ":" +
                                                          (changed ? changed->dataName() : "<plain>"));
                                         // Filled together with the events, so the same index in
                                         // both lists belongs to the same dispatch.
                                         senders.push_back(e.sender());
                                     }));
    }

    std::unique_ptr<mvctest::TestApp> app = mvctest::MakeApp();
    std::vector<std::string> events;
    std::vector<const void*> senders;
};

TEST_F(ModelBaseTest, CurrencyWithSixtyCreditsIsExactlyItsOneSavedField) {
    CurrencyModel currency;
    currency.SetFoodCreate(60);
    // The whole text is compared, so any further field that slipped into the record would fail
    // here, such as the model's member notSaved.
    EXPECT_EQ(currency.GetDataJson(), R"({"_foodCreate":60})");
    EXPECT_EQ(currency.hooks.beforeSave, 1);
}

TEST_F(ModelBaseTest, SetterRaisesOnlyOnChangeWithTheModelAsSender) {
    CurrencyModel currency;
    currency.SetApp(app.get());
    currency.SetFoodCreate(3);
    // Setting the value it already has raises nothing, so three calls give two events.
    currency.SetFoodCreate(3);
    currency.SetFoodCreate(4);
    EXPECT_THAT(events, ElementsAre("CurrencyModel.dataChanged:FoodCreate", "CurrencyModel.dataChanged:FoodCreate"));
    // The sender is an untyped pointer, so the comparison needs the address of the ModelBase part,
    // which need not equal that of the whole object.
    EXPECT_EQ(senders[0], static_cast<const ModelBase*>(&currency));
}

TEST_F(ModelBaseTest, NoApplicationMeansNoEventAndNoFailure) {
    // Also takes away the bus the fixture listens on; the setter must still store its value.
    app.reset();
    CurrencyModel currency;
    currency.SetFoodCreate(9);
    EXPECT_EQ(currency.FoodCreate(), 9);
    EXPECT_TRUE(events.empty());
}

TEST_F(ModelBaseTest, NestedListsAndEveryValueKindWriteInDeclarationOrder) {
    PetListModel list;
    list._currentPetId = "Pet2";
    for (const char* id : {"Pet1", "Pet2"}) {
        auto pet = std::make_unique<PetModel>();
        pet->_petId = id;
        pet->_lvHp = 3;
        // Has to come out as 0.1, the short form of the float, and not with the digits it would
        // show when widened to a double.
        pet->_exp = 0.1f;
        // Enums are written as their number, here 1.
        pet->_kind = PetKind::Dragon;
        list._pets.push_back(std::move(pet));
    }
    list._sound = false;
    list._rate = 1.25;
    // The last argument is the offset from UTC in minutes: 60 becomes +01:00 in the record and is
    // read back as 60 below.
    list._lastDaily = engine::DateTime(2026, 3, 4, 5, 6, 7, 0, 60);
    list._wins = {1, 2};
    // Does not fit into 32 bits, so it shows that the wide type is kept in both directions.
    list._big = 5000000000LL;
    const std::string record = list.GetDataJson();
    EXPECT_EQ(record,
              R"({"_currentPetId":"Pet2","_pets":[{"_petId":"Pet1","_lvHp":3,"_exp":0.1,"_kind":1},)"
              R"({"_petId":"Pet2","_lvHp":3,"_exp":0.1,"_kind":1}],"_sound":false,"_rate":1.25,)"
              R"("_lastDaily":"2026-03-04T05:06:07+01:00","_wins":[1,2],"_big":5000000000})");
    // One write of the list runs the hook of each nested pet once.
    EXPECT_EQ(list._pets[0]->beforeSaves, 1);

    // Reading it back gives the same record, with fresh nested pets that had their own after-load hook.
    PetListModel loaded;
    ASSERT_TRUE(loaded.InitWithJsonData(record));
    // Comparing the rewritten text covers every saved field at once; the checks below add what the
    // text cannot show, such as the hooks.
    EXPECT_EQ(loaded.GetDataJson(), record);
    ASSERT_EQ(loaded._pets.size(), 2u);
    EXPECT_EQ(loaded._pets[1]->_petId, "Pet2");
    EXPECT_EQ(loaded._pets[1]->afterLoads, 1);
    EXPECT_EQ(loaded._pets[0]->_kind, PetKind::Dragon);
    EXPECT_EQ(loaded._lastDaily.UtcOffsetMinutes(), 60);
}

TEST_F(ModelBaseTest, ReadingFillsInPlaceAndAnnouncesOneReload) {
    CurrencyModel currency;
    currency.SetApp(app.get());
    currency.notSaved = 11;
    // Two names the model does not declare: the unknown one is ignored, and notSaved keeps its 11
    // although the record offers 1.
    ASSERT_TRUE(currency.InitWithJsonData(R"({"_foodCreate":60,"_unknown":[1],"notSaved":1})"));
    EXPECT_EQ(currency.FoodCreate(), 60);
    EXPECT_EQ(currency.notSaved, 11);
    EXPECT_EQ(currency.hooks.afterLoad, 1);
    // One event for the whole read, with an empty name, and none for the single field.
    EXPECT_THAT(events, ElementsAre("CurrencyModel.dataChanged:"));

    // Fields the record does not name keep their values.
    PetListModel list;
    list._currentPetId = "Pet9";
    list._rate = 2.0;
    // A whole number is accepted for a real field, so 3 reads as 3.0. Only the opposite direction,
    // a real for an integer, is refused by this read.
    ASSERT_TRUE(list.InitWithJsonData(R"({"_rate":3})"));
    EXPECT_EQ(list._currentPetId, "Pet9");
    EXPECT_EQ(list._rate, 3.0);
}

TEST_F(ModelBaseTest, BadRecordsAreLoggedAndLeaveTheModelAsItWas) {
    const char* records[] = {
        "not json",
        "[1,2]",
        "60",
        R"({"_foodCreate":"sixty"})",
        R"({"_foodCreate":1.5})",
        R"({"_foodCreate":null})",
        R"({"_foodCreate":99999999999})",
        R"({"_foodCreate":true})",
    };
    for (const char* record : records) {
        SCOPED_TRACE(record);
        CurrencyModel currency;
        // A value the model would not have by itself, so a reset to a default would be noticed as
        // well as a wrong read.
        currency.SetFoodCreate(7);
        events.clear();
        engine::LogCapture capture;
        // The first three records are no JSON object. The others hold a value that is not an
        // integer in range, and none is rounded, cut or converted to make it fit.
        EXPECT_FALSE(currency.InitWithJsonData(record));
        EXPECT_EQ(capture.Errors().size(), 1u);
        EXPECT_TRUE(capture.ContainsError("CurrencyModel"));
        EXPECT_EQ(currency.FoodCreate(), 7);
        EXPECT_EQ(currency.hooks.afterLoad, 0);
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(ModelBaseTest, AFieldFailingHalfWayPutsBackTheFieldsReadBeforeIt) {
    PetListModel list;
    list._currentPetId = "Pet1";
    list._wins = {4};
    engine::LogCapture capture;
    // The id and the pets are declared before _wins, so they are already read when its entry
    // fails. The id goes back from Pet7 to Pet1 and the new pet is dropped again.
    EXPECT_FALSE(list.InitWithJsonData(R"({"_currentPetId":"Pet7","_pets":[{"_lvHp":2}],"_wins":["x"]})"));
    EXPECT_TRUE(capture.ContainsError("_wins"));
    EXPECT_EQ(list._currentPetId, "Pet1");
    EXPECT_TRUE(list._pets.empty());
    EXPECT_THAT(list._wins, ElementsAre(4));
    EXPECT_FALSE(list.InitWithJsonData(R"({"_lastDaily":"yesterday"})"));
    // The text is no date, so the field stays at the value it started with.
    EXPECT_EQ(list._lastDaily, engine::DateTime::MinValue());
}

// The loader's read: each damaged value takes the base data (InitBaseData gives 20 credits), a whole real
// number is the integer it is, and each repair is one logged error with the record, the field and the value.
TEST_F(ModelBaseTest, LoadRecordRepairsAWrongValueFromTheBaseData) {
    struct Case {
        const char* record;
        int credits;
        const char* logged;  // part of the one error
    };
    const Case cases[] = {
        {R"({"_foodCreate":3.0})", 3, "REC: _foodCreate = 3.0: a real number for an integer; read as 3"},
        {R"({"_foodCreate":-2147483648.0})", -2147483647 - 1, "read as -2147483648"},
        {R"({"_foodCreate":2147483648.0})", 20, "_foodCreate = 2147483648.0: integer out of range"},
        {R"({"_foodCreate":99999999999})", 20, "_foodCreate = 99999999999: integer out of range"},
        {R"({"_foodCreate":1.5})", 20, "_foodCreate = 1.5: expected an integer; it takes its base value"},
        {R"({"_foodCreate":true})", 20, "_foodCreate = true: expected an integer"},
        {R"({"_foodCreate":"x"})", 20, R"(_foodCreate = "x": expected an integer)"},
        {R"({"_foodCreate":null})", 20, "_foodCreate = null"},
        {R"({"_foodCreate":{"n":1}})", 20, R"(_foodCreate = {"n":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        CurrencyModel currency;
        currency.SetApp(app.get());
        // Neither the base value 20 nor a value from the records, so a result of 7 would mean the
        // damaged field was left alone.
        currency.SetFoodCreate(7);
        // The setter has just announced its own change; it is dropped so that only the event of
        // the load is counted.
        events.clear();
        int kept = 0;
        engine::LogCapture capture;
        // The callback lets the caller keep the original text and runs once per damaged record. A
        // real number that is whole also counts as damage: 3.0 gives 3 but still reports Repaired.
        EXPECT_EQ(currency.LoadRecord(c.record, "REC", [&] { ++kept; }), ModelBase::RecordLoad::Repaired);
        // The limits are those of a 32-bit int: -2147483648.0 is the lowest value and is read,
        // while 2147483648.0 is one above the highest and falls back to 20.
        EXPECT_EQ(currency.FoodCreate(), c.credits);
        ASSERT_EQ(capture.Errors().size(), 1u);
        EXPECT_TRUE(capture.ContainsError(c.logged)) << capture.Errors()[0];
        EXPECT_EQ(kept, 1);
        // The base data is put in once even where the damaged value itself could be used, as with
        // 3.0.
        EXPECT_EQ(currency.hooks.baseData, 1);
        EXPECT_EQ(currency.hooks.afterLoad, 1);
        // Neither the base data nor the repair announces anything of its own; listeners hear one
        // reload when the model is complete.
        EXPECT_THAT(events, ElementsAre("CurrencyModel.dataChanged:"));
    }
}

TEST_F(ModelBaseTest, LoadRecordTakesASoundRecordWithoutBaseDataOrAWord) {
    CurrencyModel currency;
    currency.SetApp(app.get());
    int kept = 0;
    engine::LogCapture capture;
    // An unknown field is no damage: no callback, no base data and not a single log line.
    EXPECT_EQ(currency.LoadRecord(R"({"_foodCreate":60,"_unknown":1})", "REC", [&] { ++kept; }),
              ModelBase::RecordLoad::Loaded);
    EXPECT_EQ(currency.FoodCreate(), 60);
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(currency.hooks.baseData, 0);
    EXPECT_EQ(currency.hooks.afterLoad, 1);
    EXPECT_THAT(events, ElementsAre("CurrencyModel.dataChanged:"));
    EXPECT_TRUE(capture.Records().empty());

    // A record written before a field existed is sound too: the field keeps its value.
    EXPECT_EQ(currency.LoadRecord(R"({"_other":1})", "REC", [&] { ++kept; }), ModelBase::RecordLoad::Loaded);
    EXPECT_EQ(currency.FoodCreate(), 60);
    EXPECT_EQ(kept, 0);
    // A missing field must not bring in base data, or the 60 loaded before would turn into 20.
    EXPECT_EQ(currency.hooks.baseData, 0);
    EXPECT_TRUE(capture.Records().empty());
}

TEST_F(ModelBaseTest, LoadRecordLeavesTheModelAloneForTextThatIsNoObject) {
    // The quoted braces are valid JSON but a text, not an object; the last record is cut off in
    // the middle.
    for (const char* record : {"not json", "", "  ", "[1,2]", "60", R"("{}")", R"({"_foodCreate":)"}) {
        SCOPED_TRACE(record);
        CurrencyModel currency;
        currency.SetApp(app.get());
        currency.SetFoodCreate(7);
        events.clear();
        int kept = 0;
        engine::LogCapture capture;
        EXPECT_EQ(currency.LoadRecord(record, "REC", [&] { ++kept; }), ModelBase::RecordLoad::Unreadable);
        EXPECT_EQ(capture.Errors().size(), 1u);
        EXPECT_TRUE(capture.ContainsError("REC: the record is not"));
        // The callback runs here too, so the caller can keep even a text that could not be read.
        EXPECT_EQ(kept, 1);
        EXPECT_EQ(currency.FoodCreate(), 7);
        // The load applies no base data for such a text. The model keeps its 7, and what to start
        // from is left to the caller.
        EXPECT_EQ(currency.hooks.baseData, 0);
        EXPECT_EQ(currency.hooks.afterLoad, 0);
        EXPECT_TRUE(events.empty());
    }
}

// Entries are repaired one by one with their paths in the record; an entry that is not an object is
// dropped; a field of an entry takes what the entry's constructor gives; the rest of the record stays.
TEST_F(ModelBaseTest, LoadRecordRepairsNestedEntriesAndDropsOnlyTheUnreadableOnes) {
    const std::string damaged =
        R"({"_currentPetId":"Pet2","_pets":[{"_petId":"Pet1","_lvHp":3.0,"_exp":0.5,"_kind":1},7,)"
        R"({"_petId":"Pet2","_lvHp":"x","_exp":2,"_kind":0},{"_petId":"Pet3","_lvHp":4,"_exp":1,"_kind":2.0}],)"
        R"("_sound":0,"_rate":1.5,"_lastDaily":"yesterday","_wins":[1,"two",3],"_big":5000000000.0})";
    PetListModel list;
    engine::LogCapture capture;
    // The callback may be left out; the repair works the same without it.
    EXPECT_EQ(list.LoadRecord(damaged, "PETS"), ModelBase::RecordLoad::Repaired);
    EXPECT_EQ(list._currentPetId, "Pet2");
    // Four entries are stored and the 7 is no object, so three remain. Paths in the log count
    // positions in the record, so _pets[2] there is index 1 here.
    ASSERT_EQ(list._pets.size(), 3u);
    EXPECT_EQ(list._pets[0]->_petId, "Pet1");
    EXPECT_EQ(list._pets[0]->_lvHp, 3);
    EXPECT_EQ(list._pets[0]->_exp, 0.5f);
    EXPECT_EQ(list._pets[0]->_kind, PetKind::Dragon);
    EXPECT_EQ(list._pets[1]->_petId, "Pet2");
    EXPECT_EQ(list._pets[1]->_lvHp, 1);  // what PetModel() gives
    EXPECT_EQ(list._pets[1]->_exp, 2.f);
    EXPECT_EQ(list._pets[2]->_kind, static_cast<PetKind>(2));
    for (const auto& pet : list._pets) EXPECT_EQ(pet->afterLoads, 1) << pet->_petId;  // once, not per pass
    // A 0 is not taken as false; the flag falls back to its base value, which is true.
    EXPECT_TRUE(list._sound);
    EXPECT_EQ(list._rate, 1.5);
    EXPECT_EQ(list._lastDaily, engine::DateTime::MinValue());
    // An entry of a plain list has no base value to fall back on, so the text is dropped and 1 and
    // 3 move together.
    EXPECT_THAT(list._wins, ElementsAre(1, 3));
    // Whole and within 64 bits, so it is read, although the same number would be out of range for
    // an int field.
    EXPECT_EQ(list._big, 5000000000LL);
    // The full list in order: one error per repair, in the order of the record, and none for the
    // values that were sound.
    EXPECT_THAT(capture.Errors(),
                ElementsAre("PETS: _pets[0]._lvHp = 3.0: a real number for an integer; read as 3",
                            "PETS: _pets[1] = 7: expected an object; the entry is dropped",
                            R"(PETS: _pets[2]._lvHp = "x": expected an integer; it takes its base value)",
                            "PETS: _pets[3]._kind = 2.0: a real number for an integer; read as 2",
                            "PETS: _sound = 0: expected true or false; it takes its base value",
                            R"(PETS: _lastDaily = "yesterday": not an ISO 8601 date-time; it takes its base value)",
                            R"(PETS: _wins[1] = "two": expected an integer; the entry is dropped)",
                            "PETS: _big = 5000000000.0: a real number for an integer; read as 5000000000"));

    // What the repair gives is a sound record that reads back to the same text.
    const std::string repaired = list.GetDataJson();
    PetListModel again;
    capture.Clear();
    // A repair must not leave anything that the next start would repair again, or every load would
    // log the same errors.
    EXPECT_EQ(again.LoadRecord(repaired, "PETS"), ModelBase::RecordLoad::Loaded);
    EXPECT_TRUE(capture.Records().empty());
    EXPECT_EQ(again.GetDataJson(), repaired);
}

// Fields an entry does not name, a list that is no list and a value cut in the log.
TEST_F(ModelBaseTest, LoadRecordKeepsUnnamedEntryFieldsSilentlyAndCutsLongValues) {
    // Longer than the limit checked for each log line below, so an uncut value would show.
    const std::string longText(300, 'z');
    PetListModel list;
    list._wins = {9};
    engine::LogCapture capture;
    EXPECT_EQ(list.LoadRecord(R"({"_currentPetId":5,"_pets":[{"_petId":"Pet1"}],"_wins":{"a":")" + longText +
                                  R"("},"_sound":false,"_rate":2,"_lastDaily":"0001-01-01T00:00:00","_big":1})",
                              "PETS"),
              ModelBase::RecordLoad::Repaired);
    ASSERT_EQ(list._pets.size(), 1u);
    // The entry does not name this field, so it has the value its constructor gives.
    EXPECT_EQ(list._pets[0]->_lvHp, 1);
    EXPECT_EQ(list._currentPetId, "");
    EXPECT_THAT(list._wins, ElementsAre(9));  // no InitBaseData of its own: the value it had stays
    EXPECT_FALSE(list._sound);
    EXPECT_TRUE(capture.ContainsError("PETS: _currentPetId = 5: expected a text"));
    // A field missing from an entry is no damage and gets no error, just as at the top level.
    EXPECT_FALSE(capture.Contains("_pets[0]"));
    EXPECT_TRUE(capture.ContainsError("PETS: _wins = {\"a\":\"zzz"));
    for (const std::string& error : capture.Errors()) EXPECT_LT(error.size(), 200u) << error;

    // A value nested far deeper than any model is described, not dumped whole.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    CurrencyModel currency;
    capture.Clear();
    // With 200000 levels, code that called itself once per level to print the value could run out
    // of stack, so the length of the error is not the only point here.
    EXPECT_EQ(currency.LoadRecord(R"({"_foodCreate":)" + deep + "}", "REC"), ModelBase::RecordLoad::Repaired);
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_THAT(capture.Errors()[0], ::testing::HasSubstr("REC: _foodCreate = [[[[[[[["));
    EXPECT_LT(capture.Errors()[0].size(), 200u);
}

TEST_F(ModelBaseTest, TextThatCannotBeWrittenGivesEmptyAndAnError) {
    PetListModel list;
    list._currentPetId = std::string("\xff\xfe", 2);  // not UTF-8
    engine::LogCapture capture;
    // An object's record is at least a pair of braces, so the empty text cannot be mistaken for
    // one and tells the caller that writing failed.
    EXPECT_EQ(list.GetDataJson(), "");
    EXPECT_TRUE(capture.ContainsError("PetListModel"));
}

// A nested model that leads back to one being written is left out rather than recursing.
class Node : public Model<mvctest::TestApp> {
public:
    inline static const EventTypeBase dataChangedEvent{"Node.dataChanged"};
    Node() : Model(dataChangedEvent) {}
    int _id = 0;
    // Shared ownership lets two nodes point at each other, which the loop below needs.
    std::shared_ptr<Node> _next;

protected:
    void DeclareSavedFields(SavedFields& fields) override {
        // The order of these calls is the order of the fields in the record.
        fields.Field("_id", _id);
        fields.Field("_next", _next);
    }
};

TEST_F(ModelBaseTest, ReferenceLoopsAreLeftOut) {
    auto first = std::make_shared<Node>();
    auto second = std::make_shared<Node>();
    first->_id = 1;
    second->_id = 2;
    first->_next = second;
    // From here each node keeps the other alive, so without the reset further down neither would
    // ever be freed.
    second->_next = first;
    // The field leading back to the first node is missing altogether, not written as null.
    EXPECT_EQ(first->GetDataJson(), R"({"_id":1,"_next":{"_id":2}})");
    second->_next.reset();  // break the cycle
    // With the loop gone the pointer is simply empty, and an empty pointer is written as null. The
    // two records thus tell a left-out loop from no next node.
    EXPECT_EQ(first->GetDataJson(), R"({"_id":1,"_next":{"_id":2,"_next":null}})");
}

}  // namespace
}  // namespace KLOFramework::MVC
