// Test fixture for the game's models: a temporary asset root with small tables (stages 1..12, seven quests),
// an in-memory preference store, a fixed local clock, and a ZVGame booted (and rebooted) on that store.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/LocalClock.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/mvc/AppBase.h"
#include "framework/mvc/DataChangedEvent.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"
#include "game/shell/ZVGame.h"
#include "tests/TestFolder.h"

namespace Zorvale::testing {

// Every data-changed event of the listened model types, as "Type.dataChanged:DataName".
class EventLog {
public:
    // The listener keeps a pointer to this log, so the log must stay alive and in place for as
    // long as events of the type can arrive. The type's name is copied into it.
    void Listen(ZVGame& game, const KLOFramework::MVC::EventTypeBase& type) {
        game.eventManager.Listen(type, KLOFramework::MVC::EventManager::EventListener(
                                           [this, name = type.name()](const KLOFramework::MVC::EventBase& e) {
                                               // An event of another class gives null here and is
                                               // logged with "?" in place of a data name, so it
                                               // shows up as a mismatch instead of crashing the
                                               // test.
                                               const auto* changed =
                                                   dynamic_cast<const KLOFramework::MVC::DataChangedEvent*>(&e);
                                               entries.push_back(name + ":" + (changed ? changed->dataName() : "?"));
                                           }));
    }
    // In order of arrival across all listened types, so a test can check the order between a list
    // and its entries.
    std::vector<std::string> entries;
};

class ModelsFixture : public ::testing::Test {
protected:
    // 2026-12-23 08:49:13 at UTC+02:00.
    static engine::DateTime Start() { return engine::DateTime(2026, 12, 23, 8, 49, 13, 0, 120); }

    void SetUp() override {
        // The resource root and the clock are shared by the whole process. Both are remembered
        // here and put back in TearDown(), so that other tests do not run on this fixture's
        // values.
        previousRoot_ = engine::Resources::Root();
        previousNow_ = engine::LocalClock::Global().Now();
        root_ = zorvaletest::TestFolder("zorvale-models");
        // A run that broke off before TearDown() may have left its tables behind.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Game" / "Configs");
        for (const auto& [name, text] : Tables())
            std::ofstream(root_ / "Game" / "Configs" / (name + ".csv"), std::ios::binary) << text;
        engine::Resources::SetRoot(root_.string());
        engine::LocalClock::Global().Set(Start());
        // A new store for each test, so no record passes from one test to the next; within a test
        // it outlives every Boot().
        store_ = engine::PreferenceStore::InMemory();
    }

    void TearDown() override {
        // The game goes first, since it was created on the store and the tables and must not
        // outlive what it runs on.
        game_.reset();
        engine::Resources::SetRoot(previousRoot_);
        engine::LocalClock::Global().Set(previousNow_);
        std::filesystem::remove_all(root_);
    }

    // Starts the game on the store: tables, then every model from its record or base data.
    void Boot() {
        // Without this the assignment below would build the new game while the old one still
        // existed on the same store.
        game_.reset();
        game_ = KLOFramework::MVC::AppBase::Create<ZVGame>(*store_);
    }
    // Writes every model and starts again on the same store.
    void SaveAndRestart() {
        // Boot() alone starts from whatever the store holds; writing first makes the state in
        // memory the one that the next game reads.
        models().WriteAll();
        Boot();
    }

    // The reference is good only until the next Boot() or SaveAndRestart(), which destroys the
    // game behind it.
    ModelManager& models() const { return *game_->models(); }
    ZVGame& game() const { return *game_; }
    engine::PreferenceStore& store() const { return *store_; }
    // The marker tells a key without a record from one that holds the empty text.
    std::string Record(const std::string& key) const { return store_->GetString(key, "<none>"); }

    // Some tests write the 12 out as a plain number, so changing it here means changing them too.
    static constexpr int kStageRows = 12;
    // Quest ids in file order (not sorted, so file order is visible).
    static std::vector<int> QuestIds() { return {3, 1, 2, 7, 5, 4, 6}; }

    static std::map<std::string, std::string> Tables() {
        std::map<std::string, std::string> t;
        std::string food = "lv,exp\n";
        for (int lv = 1; lv <= 14; ++lv) food += std::to_string(lv) + "," + std::to_string(10 * lv * lv) + "\n";
        t["Export_Food"] = food;
        for (const char* name : {"Export_Hp", "Export_Attack", "Export_Armor"}) {
            std::string s = "level,exp,value\n";
            // Level 3 asks for 30 experience and has the value 13. The round trip test counts on
            // that 30 for its pet with 23.4567.
            for (int lv = 1; lv <= 30; ++lv)
                s += std::to_string(lv) + "," + std::to_string(10 * lv) + "," + std::to_string(10 + lv) + "\n";
            t[name] = s;
        }
        t["Export_Factory"] = "lv,pieces\n1,10\n2,20\n3,30\n";
        std::string evo = "petId,lv,modelId,name,bulletId,exploseId\n";
        for (int p = 1; p <= 6; ++p) {
            const std::string pet = "Pet" + std::to_string(p);
            evo += pet + ",1," + pet + "_1,Small,B,E\n";
        }
        t["Export_Evolution"] = evo;
        std::string stage =
            "mapId,modelId,lvHp,lvAttack,lvArmor,powerDesire,risky,factoryPieces,expAttack,expArmor,foodCreate,rHp,"
            "rAttack,rArmor\n";
        for (int id = 1; id <= kStageRows; ++id) stage += std::to_string(id) + ",Pet1_1,1,1,1,7,50,5,10,8,20,1,1,1\n";
        t["Export_Stage"] = stage;
        // The rows must stay in the order of QuestIds(), which the tests take as the file order.
        t["Export_Quest"] =
            "id,questType,value,reward\n"
            "3,Feed,10,5\n1,PetLevel,2,5\n2,WatchAds,4,5\n7,PlayBattle,2,5\n5,WinBattle,3,5\n4,Roll12,1,5\n"
            "6,Feed,30,10\n";
        return t;
    }

private:
    std::unique_ptr<engine::PreferenceStore> store_;
    std::unique_ptr<ZVGame> game_;
    std::filesystem::path root_;
    std::string previousRoot_;
    engine::DateTime previousNow_ = engine::DateTime::MinValue();
};

}  // namespace Zorvale::testing
