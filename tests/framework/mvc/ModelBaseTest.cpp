// Records: exact compact text in declaration order, in-place reading, hooks, the reload event and bad records.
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

class ModelBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto* type : {&CurrencyModel::dataChangedEvent, &PetListModel::dataChangedEvent})
            app->eventManager.Listen(*type, EventManager::EventListener([this](const EventBase& e) {
                                         const auto* changed = dynamic_cast<const DataChangedEvent*>(&e);
                                         events.push_back(e.eventType().name() + ":" +
                                                          (changed ? changed->dataName() : "<plain>"));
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
    EXPECT_EQ(currency.GetDataJson(), R"({"_foodCreate":60})");
    EXPECT_EQ(currency.hooks.beforeSave, 1);
}

TEST_F(ModelBaseTest, SetterRaisesOnlyOnChangeWithTheModelAsSender) {
    CurrencyModel currency;
    currency.SetApp(app.get());
    currency.SetFoodCreate(3);
    currency.SetFoodCreate(3);
    currency.SetFoodCreate(4);
    EXPECT_THAT(events, ElementsAre("CurrencyModel.dataChanged:FoodCreate", "CurrencyModel.dataChanged:FoodCreate"));
    EXPECT_EQ(senders[0], static_cast<const ModelBase*>(&currency));
}

TEST_F(ModelBaseTest, NoApplicationMeansNoEventAndNoFailure) {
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
        pet->_exp = 0.1f;
        pet->_kind = PetKind::Dragon;
        list._pets.push_back(std::move(pet));
    }
    list._sound = false;
    list._rate = 1.25;
    list._lastDaily = engine::DateTime(2026, 3, 4, 5, 6, 7, 0, 60);
    list._wins = {1, 2};
    list._big = 5000000000LL;
    const std::string record = list.GetDataJson();
    EXPECT_EQ(record,
              R"({"_currentPetId":"Pet2","_pets":[{"_petId":"Pet1","_lvHp":3,"_exp":0.1,"_kind":1},)"
              R"({"_petId":"Pet2","_lvHp":3,"_exp":0.1,"_kind":1}],"_sound":false,"_rate":1.25,)"
              R"("_lastDaily":"2026-03-04T05:06:07+01:00","_wins":[1,2],"_big":5000000000})");
    EXPECT_EQ(list._pets[0]->beforeSaves, 1);

    // Reading it back gives the same record, with fresh nested pets that had their own after-load hook.
    PetListModel loaded;
    ASSERT_TRUE(loaded.InitWithJsonData(record));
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
    ASSERT_TRUE(currency.InitWithJsonData(R"({"_foodCreate":60,"_unknown":[1],"notSaved":1})"));
    EXPECT_EQ(currency.FoodCreate(), 60);
    EXPECT_EQ(currency.notSaved, 11);
    EXPECT_EQ(currency.hooks.afterLoad, 1);
    EXPECT_THAT(events, ElementsAre("CurrencyModel.dataChanged:"));

    // Fields the record does not name keep their values.
    PetListModel list;
    list._currentPetId = "Pet9";
    list._rate = 2.0;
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
        currency.SetFoodCreate(7);
        events.clear();
        engine::LogCapture capture;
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
    EXPECT_FALSE(list.InitWithJsonData(R"({"_currentPetId":"Pet7","_pets":[{"_lvHp":2}],"_wins":["x"]})"));
    EXPECT_TRUE(capture.ContainsError("_wins"));
    EXPECT_EQ(list._currentPetId, "Pet1");
    EXPECT_TRUE(list._pets.empty());
    EXPECT_THAT(list._wins, ElementsAre(4));
    EXPECT_FALSE(list.InitWithJsonData(R"({"_lastDaily":"yesterday"})"));
    EXPECT_EQ(list._lastDaily, engine::DateTime::MinValue());
}

TEST_F(ModelBaseTest, TextThatCannotBeWrittenGivesEmptyAndAnError) {
    PetListModel list;
    list._currentPetId = std::string("\xff\xfe", 2);  // not UTF-8
    engine::LogCapture capture;
    EXPECT_EQ(list.GetDataJson(), "");
    EXPECT_TRUE(capture.ContainsError("PetListModel"));
}

// A nested model that leads back to one being written is left out rather than recursing.
class Node : public Model<mvctest::TestApp> {
public:
    inline static const EventTypeBase dataChangedEvent{"Node.dataChanged"};
    Node() : Model(dataChangedEvent) {}
    int _id = 0;
    std::shared_ptr<Node> _next;

protected:
    void DeclareSavedFields(SavedFields& fields) override {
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
    second->_next = first;
    EXPECT_EQ(first->GetDataJson(), R"({"_id":1,"_next":{"_id":2}})");
    second->_next.reset();  // break the cycle
    EXPECT_EQ(first->GetDataJson(), R"({"_id":1,"_next":{"_id":2,"_next":null}})");
}

}  // namespace
}  // namespace KLOFramework::MVC
