// The factory popup and the settings switches through the zorvale binary's automation interface: the
// factory is upgraded from a save seeded on disk, and a sound switched off stays off across a restart
// and across two runs of the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/PreferenceStore.h"
#include "tests/e2e/BinaryRun.h"

namespace fs = std::filesystem;

namespace {

using e2e::RunResult;
using e2e::TempDir;

// A returning player with a pet and this factory, written where the binary will read it.
void SeedSave(const fs::path& saveDir, int factoryLevel, int pieces) {
    engine::PreferenceStore::OpenResult opened = engine::PreferenceStore::Open(saveDir.string());
    ASSERT_TRUE(opened.store) << opened.message;
    opened.store->SetString("KLO_MVC_PETLISTMODEL",
                            R"({"_currentSlotId":0,"_models":[{"_petId":"Pet2","_slotId":0,"_lvHp":1,)"
                            R"("_lvAttack":1,"_lvArmor":1,"_expHp":0,"_expAttack":0,"_expArmor":0}]})");
    std::string factory = "{\"_level\":";
    factory += std::to_string(factoryLevel);
    factory += ",\"_pieces\":";
    factory += std::to_string(pieces);
    factory += '}';
    opened.store->SetString("KLO_MVC_FACTORYMODEL", factory);
    ASSERT_TRUE(opened.store->Save());
}  // the store goes here, and with it its hold on the folder

RunResult RunScript(const fs::path& saveDir, const fs::path& scriptFile, const std::string& script,
              const std::string& extra = "") {
    std::ofstream(scriptFile) << script;
    return e2e::RunBinary("--headless --seed 5 --save-dir " + saveDir.string() + " --script " + scriptFile.string() +
                          " " + extra);
}

TEST(FactoryBinary, UpgradesFromASeededSaveAndTheRecordOutlivesARestart) {
    TempDir dir("zorvale-factory");
    const fs::path save = dir.path / "save";
    // Level 1 of the shipped table costs 30, level 2 costs 54.
    SeedSave(save, 1, 70);
    const std::string enough = e2e::ShotLine("factory-enough"), shortOf = e2e::ShotLine("factory-short");
    auto r = RunScript(save, dir.path / "upgrade.txt",
                 "wait 2\n"
                 "tap btnUpgrade\n"  // the HUD's factory button
                 "wait 0.5\n" +
                     enough +
                     "tap btnUpgrade\n"  // the popup's, on top
                     "wait 0.8\n"
                     "expect KLO_MVC_FACTORYMODEL /_level == 2\n"
                     "expect KLO_MVC_FACTORYMODEL /_pieces == 40\n" +
                     shortOf +
                     // 40 of 54: the button is off, a tap spends nothing.
                     "tap btnUpgrade\n"
                     "wait 0.3\n"
                     "expect KLO_MVC_FACTORYMODEL /_level == 2\n"
                     "expect KLO_MVC_FACTORYMODEL /_pieces == 40\n"
                     "tap btnClose\n"
                     "wait 0.5\n"
                     "restart\n"
                     "wait 2\n"
                     "expect KLO_MVC_FACTORYMODEL /_level == 2\n"
                     "expect KLO_MVC_FACTORYMODEL /_pieces == 40\n",
                 enough.empty() ? "" : "--render");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // A second run of the program reads the upgraded factory from disk.
    auto again = RunScript(save, dir.path / "again.txt",
                     "wait 2\n"
                     "expect KLO_MVC_FACTORYMODEL /_level == 2\n"
                     "expect KLO_MVC_FACTORYMODEL /_pieces == 40\n");
    EXPECT_EQ(again.exitCode, 0) << again.output;
}

TEST(FactoryBinary, TheLastUpgradeReachesTheTopAndNoFurther) {
    TempDir dir("zorvale-factory-top");
    const fs::path save = dir.path / "save";
    // 14 is the level below the shipped table's top (15); it costs 966.
    SeedSave(save, 14, 2000);
    const std::string shot = e2e::ShotLine("factory-max");
    auto r = RunScript(save, dir.path / "top.txt",
                       "wait 2\n"
                       "tap btnUpgrade\n"
                       "wait 0.5\n"
                       "tap btnUpgrade\n"
                       "wait 0.8\n" +
                           shot +
                           "expect KLO_MVC_FACTORYMODEL /_level == 15\n"
                           "expect KLO_MVC_FACTORYMODEL /_pieces == 1034\n"
                           // At the top the pieces would pay again, but there is nothing above.
                           "tap btnUpgrade\n"
                           "wait 0.3\n"
                           "expect KLO_MVC_FACTORYMODEL /_level == 15\n"
                           "expect KLO_MVC_FACTORYMODEL /_pieces == 1034\n",
                       shot.empty() ? "" : "--render");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(FactoryBinary, WithTooFewPiecesTheUpgradeSpendsNothing) {
    TempDir dir("zorvale-factory-short");
    const fs::path save = dir.path / "save";
    SeedSave(save, 1, 29);
    auto r = RunScript(save, dir.path / "short.txt",
                 "wait 2\n"
                 "tap btnUpgrade\n"
                 "wait 0.5\n"
                 "tap btnUpgrade\n"
                 "wait 0.5\n"
                 "expect KLO_MVC_FACTORYMODEL /_level == 1\n"
                 "expect KLO_MVC_FACTORYMODEL /_pieces == 29\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(SettingsBinary, ASoundSwitchedOffStaysOffAfterARestartAndTheNextRun) {
    TempDir dir("zorvale-settings");
    const fs::path save = dir.path / "save";
    SeedSave(save, 1, 0);
    auto r = RunScript(save, dir.path / "off.txt",
                 "wait 2\n"
                 "tap btnSetting\n"
                 "wait 0.5\n"
                 "tap btnSound\n"
                 "wait 0.1\n"
                 "expect KLO_MVC_SETTINGMODEL /_isSound == false\n"
                 "tap btnClose\n"
                 "wait 0.5\n"
                 "restart\n"
                 "wait 2\n"
                 "expect KLO_MVC_SETTINGMODEL /_isSound == false\n"
                 "expect KLO_MVC_SETTINGMODEL /_isMusic == true\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // The next run starts silent: the switch reads off, so one tap turns it back on (and is written).
    auto next = RunScript(save, dir.path / "on.txt",
                    "wait 2\n"
                    "expect KLO_MVC_SETTINGMODEL /_isSound == false\n"
                    "tap btnSetting\n"
                    "wait 0.5\n"
                    "tap btnSound\n"
                    "wait 0.1\n"
                    "expect KLO_MVC_SETTINGMODEL /_isSound == true\n");
    EXPECT_EQ(next.exitCode, 0) << next.output;
}

}  // namespace
