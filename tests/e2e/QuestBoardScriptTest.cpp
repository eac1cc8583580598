// The zorvale binary and the quest board: a save seeded with one finished quest, the board opened from
// the training HUD by a script, the quest claimed by tap, and the records checked on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/PreferenceStore.h"
#include "tests/e2e/BinaryRun.h"

namespace fs = std::filesystem;

namespace {

using e2e::RunResult;
using e2e::TempDir;

// A returning player with 60 credits whose PlayBattle quest (1 battle, 10 credits) is done.
void SeedSave(const fs::path& saveDir, bool claimed) {
    auto opened = engine::PreferenceStore::Open(saveDir.string());
    ASSERT_TRUE(opened.store);
    engine::PreferenceStore& store = *opened.store;
    store.SetString("KLO_MVC_PETLISTMODEL",
                    R"({"_models":[{"_petId":"Pet2","_slotId":0,"_lvHp":1,"_lvAttack":1,"_lvArmor":1,)"
                    R"("_expHp":0.0,"_expAttack":0.0,"_expArmor":0.0}],"_currentSlotId":0})");
    store.SetString("KLO_MVC_CURRENCYMODEL", R"({"_foodCreate":60})");
    store.SetString("KLO_MVC_QUESTLISTMODEL", std::string(R"({"_models":[{"_id":2,"_counter":1,"_isClaim":)") +
                                                  (claimed ? "true" : "false") + "}]}");
    ASSERT_TRUE(store.Save());
}

RunResult RunQuestScript(const TempDir& dir, const std::string& script) {
    fs::path file = dir.path / "script.txt";
    std::ofstream(file) << script;
    return e2e::RunBinary("--headless --seed 5 --save-dir " + (dir.path / "save").string() + " --script " +
                          file.string());
}

TEST(QuestBoardBinary, ClaimsAFinishedQuestFromTheHudAndKeepsTheClaimAcrossARestart) {
    TempDir dir;
    SeedSave(dir.path / "save", false);
    auto r = RunQuestScript(dir,
                 "wait 2\n"
                 "tap btnQuest\n"
                 "wait 0.6\n"
                 "tap btnClaim\n"
                 "tap btnClaim\n"  // the second tap of the slide pays nothing more
                 "wait 0.5\n"
                 "expect KLO_MVC_CURRENCYMODEL /_foodCreate == 70\n"
                 "expect KLO_MVC_QUESTLISTMODEL /_models/0/_id == 2\n"
                 "expect KLO_MVC_QUESTLISTMODEL /_models/0/_isClaim == true\n"
                 "tap btnClose\n"
                 "wait 0.5\n"
                 "restart\n"
                 "wait 2\n"
                 "tap btnQuest\n"
                 "wait 0.6\n"
                 "expect KLO_MVC_CURRENCYMODEL /_foodCreate == 70\n"
                 "expect KLO_MVC_QUESTLISTMODEL /_models/0/_isClaim == true\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(QuestBoardBinary, WithNothingFinishedThereIsNoClaimButtonToTap) {
    TempDir dir;
    SeedSave(dir.path / "save", true);
    auto r = RunQuestScript(dir,
                 "wait 2\n"
                 "tap btnQuest\n"
                 "wait 0.6\n"
                 "tap btnClaim\n");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("btnClaim"), std::string::npos) << r.output;
    auto check = RunQuestScript(dir, "wait 1\nexpect KLO_MVC_CURRENCYMODEL /_foodCreate == 60\n");
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

}  // namespace
