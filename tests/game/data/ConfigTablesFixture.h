// A temporary asset root holding the eight tables: a small sound set by default, each replaceable.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/resources/Resources.h"
#include "tests/TestFolder.h"

namespace Zorvale::testing {

// SetUp points the shared resource root at a fresh folder and fills tables_ in memory only;
// nothing is on disk until WriteTables or WriteTable runs. A derived fixture that overrides SetUp
// must call this one first, since it creates the folder the writers need.
class ConfigTablesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept before the change below, because the root is static state that outlives the test.
        previousRoot_ = engine::Resources::Root();
        root_ = zorvaletest::TestFolder("zorvale-data");
        // Clears files left by a run that did not reach TearDown; they would otherwise be found as
        // tables.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Game" / "Configs");
        engine::Resources::SetRoot(root_.string());
        tables_ = SoundTables();
    }
    void TearDown() override {
        engine::Resources::SetRoot(previousRoot_);
        std::filesystem::remove_all(root_);
    }

    // Writes every table of tables_ (after a test changed some) to the root.
    void WriteTables() {
        // Files are overwritten by name, but a file whose name has left tables_ is not deleted
        // here.
        for (const auto& [name, text] : tables_) WriteTable(name, text);
    }
    void WriteTable(const std::string& name, const std::string& text) {
        // Binary mode keeps the line ends as given on every platform. The temporary stream closes
        // at the end of the statement, so the file is complete when this returns.
        std::ofstream(root_ / "Game" / "Configs" / (name + ".csv"), std::ios::binary) << text;
    }
    void RemoveTable(const std::string& name) {
        // Both steps count: erasing the entry keeps a later WriteTables from bringing the table
        // back, and removing the file covers one already written.
        tables_.erase(name);
        std::filesystem::remove(root_ / "Game" / "Configs" / (name + ".csv"));
    }

    // Three factory levels, food up to 3 + 12 - 1 = 14, stat levels 1..30, two forms per pet.
    static std::map<std::string, std::string> SoundTables() {
        std::map<std::string, std::string> t;
        std::string food = "lv,exp\n";
        double exp = 10;
        // Only the written number is cut to a whole one; exp itself keeps its fraction. The rows
        // run 10, 25, 62 (from 62.5), 156 (from 156.25) and so on.
        for (int lv = 1; lv <= 14; ++lv, exp *= 2.5) food += std::to_string(lv) + "," + std::to_string(int(exp)) + "\n";
        t["Export_Food"] = food;
        // The three tables are identical: level 3, for example, asks 30 and gives the value 13.
        for (const char* name : {"Export_Hp", "Export_Attack", "Export_Armor"}) {
            std::string s = "level,exp,value\n";
            for (int lv = 1; lv <= 30; ++lv)
                s += std::to_string(lv) + "," + std::to_string(10 * lv) + "," + std::to_string(10 + lv) + "\n";
            t[name] = s;
        }
        t["Export_Factory"] = "lv,pieces\n1,10\n2,20\n3,30\n";
        std::string evo = "petId,lv,modelId,name,bulletId,exploseId\n";
        for (int p = 1; p <= 6; ++p) {
            const std::string pet = "Pet" + std::to_string(p);
            evo += pet + ",1," + pet + "_1,Small" + std::to_string(p) + ",B" + std::to_string(p) + ",E" +
                   std::to_string(p) + "\n";
            // The empty petId makes this line a second form of the pet above instead of a new
            // record.
            evo += ",10," + pet + "_2,Big" + std::to_string(p) + ",B" + std::to_string(p) + ",E" +
                   std::to_string(p) + "\n";
        }
        t["Export_Evolution"] = evo;
        t["Export_Stage"] =
            "mapId,modelId,lvHp,lvAttack,lvArmor,powerDesire,risky,factoryPieces,expAttack,expArmor,foodCreate,rHp,"
            "rAttack,rArmor\n"
            "1,Pet1_1,1,1,1,7,50,5,10,8,20,1,1,1\n"
            "2,Pet2_1,2,2,2,8,40,6,12,9,22,1,1,1\n"
            "3,Pet3_2,3,3,3,9,30,7,14,10,24,1.5,1.2,1\n";
        t["Export_Quest"] =
            "id,questType,value,reward\n"
            "1,Feed,10,5\n2,PetLevel,2,5\n3,WatchAds,1,5\n4,PlayBattle,1,5\n5,WinBattle,1,5\n6,Roll12,1,5\n"
            "7,Feed,30,10\n";
        return t;
    }

    std::map<std::string, std::string> tables_;
    std::filesystem::path root_;
    std::string previousRoot_;
};

}  // namespace Zorvale::testing
