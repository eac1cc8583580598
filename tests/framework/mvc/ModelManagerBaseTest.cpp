// The registry: one model per class, keys from the short class name, loading from the store with base
// data for missing, empty and corrupt records, and writes that save the store.
#include "framework/mvc/ModelManagerBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/mvc/DataChangedEvent.h"
#include "tests/framework/mvc/TestModels.h"

namespace mvctest::other {
// The same short name in another namespace.
class CurrencyModel : public mvctest::CurrencyModel {};
}  // namespace mvctest::other

namespace KLOFramework::MVC {
namespace {

using ::testing::ElementsAre;
using mvctest::CurrencyModel;
using mvctest::PetListModel;

class TestModelManager : public ModelManagerBase {
public:
    using ModelManagerBase::ModelManagerBase;
    CurrencyModel* currency = nullptr;
    PetListModel* pets = nullptr;

    void Init() {
        RegisterModel(currency);
        RegisterModel(pets);
        LoadData();
    }
    using ModelManagerBase::LoadData;
    using ModelManagerBase::ReadModel;
    using ModelManagerBase::RegisterModel;
};

class ModelManagerBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        app->eventManager.Listen(CurrencyModel::dataChangedEvent, EventManager::EventListener([this](const EventBase& e) {
                                     events.push_back(static_cast<const DataChangedEvent&>(e).dataName());
                                 }));
    }

    std::unique_ptr<mvctest::TestApp> app = mvctest::MakeApp();
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    TestModelManager models{app.get(), *store};
    std::vector<std::string> events;
};

TEST_F(ModelManagerBaseTest, KeyIsTheShortClassNameInUpperCase) {
    CurrencyModel currency;
    mvctest::other::CurrencyModel elsewhere;
    PetListModel pets;
    EXPECT_EQ(ModelManagerBase::GetKey(currency), "KLO_MVC_CURRENCYMODEL");
    EXPECT_EQ(ModelManagerBase::GetKey(elsewhere), "KLO_MVC_CURRENCYMODEL");
    EXPECT_EQ(ModelManagerBase::GetKey(pets), "KLO_MVC_PETLISTMODEL");
}

TEST_F(ModelManagerBaseTest, SecondRegistrationOfAClassKeepsTheFirstAndNamesItFully) {
    CurrencyModel* first = models.RegisterModel<CurrencyModel>();
    CurrencyModel* second = nullptr;
    engine::LogCapture capture;
    EXPECT_EQ(models.RegisterModel(second), first);
    EXPECT_EQ(second, first);
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"Model mvctest.CurrencyModel is dupplicate"});
    EXPECT_EQ(models.models().size(), 1u);
    // A subclass is another class.
    EXPECT_NE(models.RegisterModel<mvctest::other::CurrencyModel>(), nullptr);
    EXPECT_EQ(models.GetModel<CurrencyModel>(), first);
    EXPECT_EQ(models.models().size(), 2u);
}

TEST_F(ModelManagerBaseTest, NoRecordGivesBaseDataAndNoEvent) {
    for (const char* stored : {"<absent>", "", "{}"}) {
        SCOPED_TRACE(stored);
        auto fresh = engine::PreferenceStore::InMemory();
        if (std::string(stored) != "<absent>") fresh->SetString("KLO_MVC_CURRENCYMODEL", stored);
        TestModelManager manager(app.get(), *fresh);
        events.clear();
        engine::LogCapture capture;
        manager.Init();
        EXPECT_EQ(manager.currency->FoodCreate(), 20);
        EXPECT_EQ(manager.currency->hooks.baseData, 1);
        EXPECT_EQ(manager.currency->hooks.afterLoad, 1);
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(capture.Errors().empty());
    }
}

TEST_F(ModelManagerBaseTest, StoredRecordLoadsWithOneReloadEvent) {
    store->SetString("KLO_MVC_CURRENCYMODEL", R"({"_foodCreate":60})");
    models.Init();
    EXPECT_EQ(models.currency->FoodCreate(), 60);
    EXPECT_EQ(models.currency->hooks.baseData, 0);
    EXPECT_EQ(models.currency->hooks.afterLoad, 1);
    EXPECT_THAT(events, ElementsAre(""));
}

TEST_F(ModelManagerBaseTest, CorruptRecordGivesBaseDataAndStaysStoredUntilTheNextWrite) {
    const std::string corrupt = R"({"_foodCreate":"lots"})";
    store->SetString("KLO_MVC_CURRENCYMODEL", corrupt);
    engine::LogCapture capture;
    models.Init();
    EXPECT_TRUE(capture.ContainsError("CurrencyModel"));
    EXPECT_EQ(models.currency->FoodCreate(), 20);
    EXPECT_EQ(models.currency->hooks.baseData, 1);
    EXPECT_EQ(models.currency->hooks.afterLoad, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(store->GetString("KLO_MVC_CURRENCYMODEL"), corrupt);

    models.WriteModel<CurrencyModel>();
    EXPECT_EQ(store->GetString("KLO_MVC_CURRENCYMODEL"), R"({"_foodCreate":20})");
}

TEST_F(ModelManagerBaseTest, ModelsLoadInRegistrationOrder) {
    store->SetString("KLO_MVC_CURRENCYMODEL", R"({"_foodCreate":60})");
    int currencySeenByPets = -1;
    CurrencyModel* currency = models.RegisterModel<CurrencyModel>();
    PetListModel* pets = models.RegisterModel<PetListModel>();
    pets->onAfterLoad = [&] { currencySeenByPets = currency->FoodCreate(); };
    models.LoadData();
    EXPECT_EQ(currencySeenByPets, 60);
}

TEST_F(ModelManagerBaseTest, WriteStoresTheRecordAndSavesAtOnce) {
    models.Init();
    models.currency->SetFoodCreate(60);
    EXPECT_TRUE(models.WriteModel<CurrencyModel>());
    EXPECT_EQ(store->GetString("KLO_MVC_CURRENCYMODEL"), R"({"_foodCreate":60})");
    EXPECT_FALSE(store->HasUnsavedChanges());

    // A reload through the registry reads what was written.
    models.currency->SetFoodCreate(1);
    events.clear();
    EXPECT_TRUE(models.ReadModel<CurrencyModel>());
    EXPECT_EQ(models.currency->FoodCreate(), 60);
    EXPECT_THAT(events, ElementsAre(""));
}

TEST_F(ModelManagerBaseTest, FailedWriteKeepsThePreviousRecord) {
    models.Init();
    models.WriteAll();
    const std::string previous = store->GetString("KLO_MVC_PETLISTMODEL");
    ASSERT_FALSE(previous.empty());
    models.pets->_currentPetId = std::string("\xc3", 1);  // cut UTF-8
    engine::LogCapture capture;
    EXPECT_FALSE(models.WriteModel<PetListModel>());
    EXPECT_TRUE(capture.ContainsError("KLO_MVC_PETLISTMODEL"));
    EXPECT_EQ(store->GetString("KLO_MVC_PETLISTMODEL"), previous);
}

TEST_F(ModelManagerBaseTest, WriteAllWritesEveryModel) {
    models.Init();
    models.currency->SetFoodCreate(5);
    models.pets->_currentPetId = "Pet3";
    models.WriteAll();
    EXPECT_EQ(store->GetString("KLO_MVC_CURRENCYMODEL"), R"({"_foodCreate":5})");
    EXPECT_THAT(store->GetString("KLO_MVC_PETLISTMODEL"), ::testing::StartsWith(R"({"_currentPetId":"Pet3")"));
}

TEST_F(ModelManagerBaseTest, WritingAnUnregisteredClassIsAnError) {
    engine::LogCapture capture;
    EXPECT_FALSE(models.WriteModel<CurrencyModel>());
    EXPECT_TRUE(capture.ContainsError("mvctest.CurrencyModel"));
}

}  // namespace
}  // namespace KLOFramework::MVC
