// The registry: one model per class, keys from the short class name, loading from the store with base
// data for missing, empty and corrupt records, and writes that save the store.
#include "framework/mvc/ModelManagerBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/mvc/DataChangedEvent.h"
#include "framework/mvc/SaveBatch.h"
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

TEST_F(ModelManagerBaseTest, WriteAllIsOneTransaction) {
    models.Init();
    const int before = store->CommitCount();
    models.WriteAll();
    EXPECT_EQ(store->CommitCount(), before + 1);
    EXPECT_FALSE(store->HasUnsavedChanges());
}

// Writes inside a batch wait for the outermost batch; nested batches and batches that wrote nothing cost
// no save of their own.
TEST_F(ModelManagerBaseTest, ABatchCommitsItsWritesTogetherAtTheOutermostEnd) {
    models.Init();
    const int before = store->CommitCount();
    {
        SaveBatch outer(models);
        models.currency->SetFoodCreate(7);
        EXPECT_TRUE(models.WriteModel<CurrencyModel>());
        {
            SaveBatch inner(models);
            models.pets->_currentPetId = "Pet2";
            models.WriteModel<PetListModel>();
        }
        EXPECT_TRUE(models.InBatch());
        EXPECT_EQ(store->CommitCount(), before);
        EXPECT_TRUE(store->HasUnsavedChanges());
        EXPECT_EQ(store->GetString("KLO_MVC_CURRENCYMODEL"), R"({"_foodCreate":7})");
    }
    EXPECT_FALSE(models.InBatch());
    EXPECT_EQ(store->CommitCount(), before + 1);
    EXPECT_FALSE(store->HasUnsavedChanges());

    { SaveBatch empty(models); }
    EXPECT_EQ(store->CommitCount(), before + 1);

    // Commit ends the batch early, once: the scope's end does nothing more.
    SaveBatch early(models);
    models.WriteModel<CurrencyModel>();
    EXPECT_TRUE(early.Commit());
    EXPECT_EQ(store->CommitCount(), before + 2);
    EXPECT_TRUE(early.Commit());
    EXPECT_FALSE(models.InBatch());
    models.WriteModel<CurrencyModel>();
    EXPECT_EQ(store->CommitCount(), before + 3);  // outside any batch a write saves at once
}

// A batch on a disk store is one SQLite transaction: a second connection sees none of its records until
// the batch ends, then all of them.
TEST(ModelManagerBaseDiskTest, ABatchReachesTheDiskAsOneTransaction) {
    const std::string dir = ::testing::TempDir() + "/zv-batch-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    auto opened = engine::PreferenceStore::Open(dir);
    ASSERT_TRUE(opened.store && opened.store->IsPersistent());
    auto app = mvctest::MakeApp();
    TestModelManager models(app.get(), *opened.store);
    models.Init();
    auto onDisk = [&](const std::string& key) {
        sqlite3* db = nullptr;
        std::string value;
        if (sqlite3_open_v2((dir + "/prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(stmt) == SQLITE_ROW)
                    value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return value;
    };
    {
        SaveBatch batch(models);
        models.currency->SetFoodCreate(9);
        models.WriteModel<CurrencyModel>();
        models.pets->_currentPetId = "Pet4";
        models.WriteModel<PetListModel>();
        EXPECT_EQ(onDisk("KLO_MVC_CURRENCYMODEL"), "");
        EXPECT_EQ(onDisk("KLO_MVC_PETLISTMODEL"), "");
    }
    EXPECT_EQ(onDisk("KLO_MVC_CURRENCYMODEL"), R"({"_foodCreate":9})");
    EXPECT_THAT(onDisk("KLO_MVC_PETLISTMODEL"), ::testing::StartsWith(R"({"_currentPetId":"Pet4")"));
    opened.store.reset();
    std::filesystem::remove_all(dir);
}

// Collects the data names of currency changes announced on that application's bus.
void CollectCurrencyNames(mvctest::TestApp& on, std::vector<std::string>& names) {
    on.eventManager.Listen(CurrencyModel::dataChangedEvent, EventManager::EventListener([&names](const EventBase& e) {
                               names.push_back(static_cast<const DataChangedEvent&>(e).dataName());
                           }));
}

// The registry hands its models its own application, not whichever one is registered as the single
// TestApp: here a second, later application holds that slot.
TEST_F(ModelManagerBaseTest, RegisteredModelsAnnounceOnTheRegistrysApplication) {
    std::unique_ptr<mvctest::TestApp> later;
    {
        engine::LogCapture replaced;  // the later application takes the single-instance slot
        later = mvctest::MakeApp();
    }
    std::vector<std::string> onLater;
    CollectCurrencyNames(*later, onLater);
    store->SetString("KLO_MVC_CURRENCYMODEL", R"({"_foodCreate":60})");
    models.Init();
    models.currency->SetFoodCreate(61);
    EXPECT_EQ(models.currency->GetApp(), app.get());
    EXPECT_EQ(models.pets->GetApp(), app.get());
    EXPECT_EQ(models.currency->registry(), &models);
    EXPECT_THAT(events, ElementsAre("", "FoodCreate"));
    EXPECT_TRUE(onLater.empty());
}

// Without an application a model announces nothing, even while one runs and holds the single TestApp
// slot, and nothing fails: setters and reads still change it.
TEST_F(ModelManagerBaseTest, ModelsWithoutAnApplicationAnnounceNothing) {
    struct Case {
        const char* name;
        // The model under test; own keeps one made outside the registry.
        std::function<CurrencyModel*(TestModelManager& withoutApp, std::unique_ptr<CurrencyModel>& own)> make;
    };
    const std::vector<Case> cases{
        {"made on its own",
         [](TestModelManager&, std::unique_ptr<CurrencyModel>& own) {
             own = std::make_unique<CurrencyModel>();
             return own.get();
         }},
        {"registered without an application",
         [](TestModelManager& withoutApp, std::unique_ptr<CurrencyModel>&) {
             withoutApp.Init();
             return withoutApp.currency;
         }},
        {"handed an application, then taken back",
         [this](TestModelManager&, std::unique_ptr<CurrencyModel>& own) {
             own = std::make_unique<CurrencyModel>();
             own->SetApp(app.get());
             own->SetApp(nullptr);
             return own.get();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fresh = engine::PreferenceStore::InMemory();
        TestModelManager withoutApp(nullptr, *fresh);
        std::unique_ptr<CurrencyModel> own;
        CurrencyModel* currency = c.make(withoutApp, own);
        ASSERT_NE(currency, nullptr);
        events.clear();
        currency->SetFoodCreate(9);
        EXPECT_TRUE(currency->InitWithJsonData(R"({"_foodCreate":12})"));
        EXPECT_EQ(currency->FoodCreate(), 12);
        EXPECT_EQ(currency->GetApp(), nullptr);
        EXPECT_TRUE(events.empty());
    }
}

// A restart: the first application and its registry are gone, a second pair loads the same store. The new
// models load, and announce, on the new bus only.
TEST_F(ModelManagerBaseTest, ARestartTalksToTheNewApplication) {
    {
        engine::LogCapture replaced;
        auto first = mvctest::MakeApp();
        TestModelManager before(first.get(), *store);
        before.Init();
        before.currency->SetFoodCreate(60);
        before.WriteAll();
    }
    std::unique_ptr<mvctest::TestApp> second;
    {
        engine::LogCapture replaced;
        second = mvctest::MakeApp();
    }
    std::vector<std::string> onSecond;
    CollectCurrencyNames(*second, onSecond);
    TestModelManager after(second.get(), *store);
    after.Init();
    EXPECT_EQ(after.currency->FoodCreate(), 60);
    after.currency->SetFoodCreate(61);
    EXPECT_THAT(onSecond, ElementsAre("", "FoodCreate"));
    EXPECT_TRUE(events.empty());  // the fixture's application, still running, heard nothing
}

TEST_F(ModelManagerBaseTest, WritingAnUnregisteredClassIsAnError) {
    engine::LogCapture capture;
    EXPECT_FALSE(models.WriteModel<CurrencyModel>());
    EXPECT_TRUE(capture.ContainsError("mvctest.CurrencyModel"));
}

}  // namespace
}  // namespace KLOFramework::MVC
