// The registry: one model per class, keys from the short class name, loading from the store with base
// data for missing and empty records, repair of damaged ones with their original text kept, and writes
// that save the store.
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

// Where the n-th damaged record of key is kept, written out as the store holds it.
std::string Backup(const std::string& key, int n) { return key + ".damaged." + std::to_string(n); }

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
    for (const char* stored : {"<absent>", "{}", "{ }", " {  } ", "\r\n{\t}\n"}) {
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
        EXPECT_TRUE(capture.Records().empty());
        EXPECT_FALSE(fresh->HasKey(Backup("KLO_MVC_CURRENCYMODEL", 1)));
    }
}

// The empty text under an existing key is no "no record": something wrote it, or a disk lost it.
TEST_F(ModelManagerBaseTest, AnEmptyRecordIsLoggedAndKeptLikeAnyDamagedOne) {
    store->SetString("KLO_MVC_CURRENCYMODEL", "");
    engine::LogCapture capture;
    models.Init();
    EXPECT_EQ(capture.Errors(),
              std::vector<std::string>{"KLO_MVC_CURRENCYMODEL: the record is empty; model CurrencyModel starts from its "
                                       "base data"});
    EXPECT_TRUE(capture.Contains("kept under KLO_MVC_CURRENCYMODEL.damaged.1"));
    EXPECT_EQ(models.currency->FoodCreate(), 20);
    EXPECT_EQ(models.currency->hooks.baseData, 1);
    EXPECT_EQ(models.currency->hooks.afterLoad, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(store->HasKey("KLO_MVC_CURRENCYMODEL.damaged.1"));
    EXPECT_EQ(store->GetString("KLO_MVC_CURRENCYMODEL.damaged.1", "<none>"), "");
}

TEST_F(ModelManagerBaseTest, StoredRecordLoadsWithOneReloadEvent) {
    store->SetString("KLO_MVC_CURRENCYMODEL", R"({"_foodCreate":60})");
    models.Init();
    EXPECT_EQ(models.currency->FoodCreate(), 60);
    EXPECT_EQ(models.currency->hooks.baseData, 0);
    EXPECT_EQ(models.currency->hooks.afterLoad, 1);
    EXPECT_THAT(events, ElementsAre(""));
}

TEST_F(ModelManagerBaseTest, UnreadableRecordGivesBaseDataAndStaysStoredUntilTheNextWrite) {
    const std::string corrupt = R"({"_foodCreate":)";
    store->SetString("KLO_MVC_CURRENCYMODEL", corrupt);
    engine::LogCapture capture;
    models.Init();
    EXPECT_TRUE(capture.ContainsError("KLO_MVC_CURRENCYMODEL: the record is not valid JSON"));
    EXPECT_EQ(models.currency->FoodCreate(), 20);
    EXPECT_EQ(models.currency->hooks.baseData, 1);
    EXPECT_EQ(models.currency->hooks.afterLoad, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(store->GetString("KLO_MVC_CURRENCYMODEL"), corrupt);

    models.WriteModel<CurrencyModel>();
    EXPECT_EQ(store->GetString("KLO_MVC_CURRENCYMODEL"), R"({"_foodCreate":20})");
    EXPECT_EQ(store->GetString("KLO_MVC_CURRENCYMODEL.damaged.1"), corrupt);
}

// A record that is a JSON object is repaired, so it loads: base data under the values it still holds,
// one hook, the reload event, and the original text kept beside it.
TEST_F(ModelManagerBaseTest, DamagedRecordIsRepairedAndLoadsWithOneReloadEvent) {
    const std::string damaged = R"({"_foodCreate":"lots"})";
    store->SetString("KLO_MVC_CURRENCYMODEL", damaged);
    store->SetString("KLO_MVC_PETLISTMODEL", R"({"_currentPetId":"Pet4","_pets":[{"_petId":"Pet1","_lvHp":2.0}]})");
    engine::LogCapture capture;
    models.Init();
    EXPECT_TRUE(capture.ContainsError(R"(KLO_MVC_CURRENCYMODEL: _foodCreate = "lots": expected an integer)"));
    EXPECT_TRUE(capture.ContainsError("KLO_MVC_PETLISTMODEL: _pets[0]._lvHp = 2.0"));
    EXPECT_EQ(models.currency->FoodCreate(), 20);
    EXPECT_EQ(models.currency->hooks.baseData, 1);
    EXPECT_EQ(models.currency->hooks.afterLoad, 1);
    EXPECT_THAT(events, ElementsAre(""));
    EXPECT_EQ(models.pets->_currentPetId, "Pet4");
    ASSERT_EQ(models.pets->_pets.size(), 1u);
    EXPECT_EQ(models.pets->_pets[0]->_lvHp, 2);
    EXPECT_EQ(store->GetString("KLO_MVC_CURRENCYMODEL"), damaged);
    EXPECT_EQ(store->GetString("KLO_MVC_CURRENCYMODEL.damaged.1"), damaged);
    EXPECT_TRUE(store->HasKey("KLO_MVC_PETLISTMODEL.damaged.1"));
}

// Backups never overwrite each other, the same damaged text read at every start is kept once, and no
// commit ever holds a record written over a damaged one without that one's copy.
TEST_F(ModelManagerBaseTest, BackupsTakeTheNextFreeNumberAndReachTheStoreWithTheFirstOverwrite) {
    const std::string key = "KLO_MVC_CURRENCYMODEL";
    const std::string damaged = R"({"_foodCreate":true})";
    store->SetString(Backup(key, 1), "older");
    store->SetString(key, damaged);
    ASSERT_TRUE(store->Save());
    int commits = 0;
    store->onCommitted = [&](const engine::PreferenceStore& committed) {
        ++commits;
        if (committed.GetString(key) != damaged) {
            EXPECT_EQ(committed.GetString(Backup(key, 2)), damaged);
        }
    };
    const int before = store->CommitCount();
    for (int start = 0; start < 2; ++start) {
        TestModelManager restarted(app.get(), *store);
        restarted.Init();
    }
    EXPECT_EQ(store->CommitCount(), before);  // loading never saves
    EXPECT_EQ(store->GetString(Backup(key, 1)), "older");
    EXPECT_EQ(store->GetString(Backup(key, 2)), damaged);
    EXPECT_FALSE(store->HasKey(Backup(key, 3)));

    models.Init();
    models.currency->SetFoodCreate(33);
    EXPECT_TRUE(models.WriteModel<CurrencyModel>());
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(store->GetString(key), R"({"_foodCreate":33})");

    // A second, different damage later goes to the next number.
    store->SetString(key, R"({"_foodCreate":"x"})");
    TestModelManager later(app.get(), *store);
    later.Init();
    EXPECT_EQ(store->GetString(Backup(key, 3)), R"({"_foodCreate":"x"})");
    store->onCommitted = nullptr;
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

// On disk: a repaired record is written over, the program ends, and the next one still finds the original.
TEST(ModelManagerBaseDiskTest, TheOriginalOfARepairedRecordSurvivesAWriteAndAReopen) {
    const std::string dir = ::testing::TempDir() + "/zv-repair-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    const std::string damaged = R"({"_currentPetId":"Pet2","_pets":[{"_petId":"Pet2","_lvHp":3.0,"_exp":1}]})";
    {
        auto opened = engine::PreferenceStore::Open(dir);
        ASSERT_TRUE(opened.store && opened.store->IsPersistent());
        opened.store->SetString("KLO_MVC_PETLISTMODEL", damaged);
        ASSERT_TRUE(opened.store->Save());
    }
    auto app = mvctest::MakeApp();
    {
        auto opened = engine::PreferenceStore::Open(dir);
        TestModelManager models(app.get(), *opened.store);
        engine::LogCapture capture;
        models.Init();
        ASSERT_EQ(models.pets->_pets.size(), 1u);
        EXPECT_EQ(models.pets->_pets[0]->_lvHp, 3);
        models.WriteModel<PetListModel>();
    }
    auto reopened = engine::PreferenceStore::Open(dir);
    ASSERT_TRUE(reopened.store && reopened.store->IsPersistent());
    EXPECT_THAT(reopened.store->GetString("KLO_MVC_PETLISTMODEL"), ::testing::HasSubstr(R"("_lvHp":3,)"));
    EXPECT_EQ(reopened.store->GetString("KLO_MVC_PETLISTMODEL.damaged.1"), damaged);
    reopened.store.reset();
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
