// Battles played through the binary's automation interface, only by taps: from the training scene to the
// map, a stage fought round by round until it ends, and the result popups; the records are read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/storage/PreferenceStore.h"
#include "tests/e2e/BinaryRun.h"

namespace {

// A returning player's save, written through the store before the game opens it: one pet at these levels,
// and the first `won` stages already won.
void SeedSave(const std::filesystem::path& saveDir, int level, int won) {
    auto opened = engine::PreferenceStore::Open(saveDir.string());
    ASSERT_TRUE(opened.store) << opened.message;
    const std::string lv = std::to_string(level);
    opened.store->SetString("KLO_MVC_PETLISTMODEL", "{\"_models\":[{\"_petId\":\"Pet1\",\"_slotId\":0,\"_lvHp\":" + lv +
                                                        ",\"_lvAttack\":" + lv + ",\"_lvArmor\":" + lv +
                                                        ",\"_expHp\":0.0,\"_expAttack\":0.0,\"_expArmor\":0.0}],"
                                                        "\"_currentSlotId\":0}");
    std::string stages = "{\"_models\":[";
    for (int id = 1; id <= 60; ++id) {
        if (id > 1) stages += ",";
        stages += "{\"_id\":" + std::to_string(id) + ",\"_isWin\":" + (id <= won ? "true" : "false") + "}";
    }
    stages += "]}";
    opened.store->SetString("KLO_MVC_STAGELISTMODEL", stages);
    ASSERT_TRUE(opened.store->Save());
}

// One round per pass, at the game's pace: two rolls, each as soon as the roll button takes a press, then
// ready. The block ends when the stage is over and its first popup is up (`until` looks before each pass,
// and every wait also ends on that popup). A roll that reaches 12 makes the pet ready on its own; the
// taps that follow land on disabled buttons and do nothing until the next round.
std::string PlayRoundsUntil(const std::string& shown) {
    return "until " + shown + " 80\n" +
           "  wait-for btnRollDice|" + shown + "\n"
           "  tap-if btnRollDice\n"
           "  wait 0.1\n"
           "  wait-for btnRollDice|" + shown + "\n"
           "  tap-if btnRollDice\n"
           "  wait 0.1\n"
           "  wait-for btnReady|" + shown + "\n"
           "  tap-if btnReady\n"
           "  wait 0.1\n"
           "end\n";
}

e2e::RunResult Play(const e2e::TempDir& dir, const std::string& script, int seed) {
    e2e::WriteFile(dir.path / "battle.txt", script);
    const bool render = e2e::ShotsWanted();
    return e2e::RunBinary(std::string("--headless ") + (render ? "--render " : "") + "--seed " + std::to_string(seed) +
                          " --save-dir " + (dir.path / "save").string() + " --script " +
                          (dir.path / "battle.txt").string());
}

// Stage 1 (first win): attack experience 12, armor experience 8, 20 food credits, 13 factory pieces.
const std::string kWinScript =
    "wait 2\n"
    "tap btnBattle\n"
    "wait 1\n"
    "tap stage@1\n"
    "wait 3\n" +
    e2e::ShotLine("23-battle-stage1") + PlayRoundsUntil("btnConfirm") + "wait 0.8\n" + e2e::ShotLine("24-battle-chest") +
    "expect KLO_MVC_QUESTLISTMODEL /_models/1/_counter == 1\n"
    "expect KLO_MVC_STAGELISTMODEL /_models/0/_isWin == false\n"
    "tap btnConfirm\n"
    "wait 6\n"
    "tap btnClaim\n"
    "wait 4\n" +
    e2e::ShotLine("25-battle-win-claimed") +
    "expect KLO_MVC_STAGELISTMODEL /_models/0/_isWin == true\n"
    "expect KLO_MVC_STAGELISTMODEL /_models/1/_isWin == false\n"
    "expect KLO_MVC_PETLISTMODEL /_models/0/_expAttack == 12\n"
    "expect KLO_MVC_PETLISTMODEL /_models/0/_expArmor == 8\n"
    "expect KLO_MVC_CURRENCYMODEL /_foodCreate == 80\n"
    "expect KLO_MVC_FACTORYMODEL /_pieces == 13\n"
    "tap btnHome\n"
    "wait 3\n"
    "tap CanvasUIMenu\n"
    "state\n";

TEST(BattleSession, StageOneIsWonClaimedAndPaidThenHome) {
    e2e::TempDir dir("zorvale-battle-win");
    SeedSave(dir.path / "save", 10, 0);
    auto r = Play(dir, kWinScript, 21);
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

TEST(BattleSession, TheSameSeedAndScriptGiveTheSameRecords) {
    e2e::TempDir first("zorvale-battle-again-1"), second("zorvale-battle-again-2");
    SeedSave(first.path / "save", 10, 0);
    SeedSave(second.path / "save", 10, 0);
    auto a = Play(first, kWinScript, 21);
    auto b = Play(second, kWinScript, 21);
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    // The user record holds the last time online, which is the machine's clock; everything else is the play.
    auto records = [](const std::string& out) {
        std::string kept;
        std::size_t at = 0;
        while ((at = out.find("KLO_MVC_", at)) != std::string::npos) {
            std::size_t end = out.find('\n', at);
            std::string line = out.substr(at, end - at);
            if (line.rfind("KLO_MVC_USERMODEL", 0) != 0) kept += line + "\n";
            at = end;
        }
        return kept;
    };
    EXPECT_FALSE(records(a.output).empty());
    EXPECT_EQ(records(a.output), records(b.output));
}

TEST(BattleSession, ATooStrongStageIsLostRetriedAndLeftForHome) {
    e2e::TempDir dir("zorvale-battle-lose");
    // Stage 30 against a first-level pet.
    SeedSave(dir.path / "save", 1, 29);
    const std::string script =
        "wait 2\n"
        "tap btnBattle\n"
        "wait 1\n"
        "tap stage@30\n"
        "wait 3\n" +
        PlayRoundsUntil("btnRetry") + "wait 0.5\n" + e2e::ShotLine("26-battle-lose") +
        "expect KLO_MVC_USERMODEL /_adsAmount == 0\n"
        "tap btnRetry\n"
        "wait 3\n"
        // The retry counted as a tap of the lose popup, and the stage is fought again from its start.
        "expect KLO_MVC_USERMODEL /_adsAmount == 1\n"
        "expect KLO_MVC_QUESTLISTMODEL /_models/1/_counter == 2\n" +
        PlayRoundsUntil("btnRetry") +
        "tap btnClose\n"
        "wait 3\n"
        "expect KLO_MVC_USERMODEL /_adsAmount == 2\n"
        "expect KLO_MVC_STAGELISTMODEL /_models/29/_isWin == false\n"
        "expect KLO_MVC_FACTORYMODEL /_pieces == 0\n"
        "tap CanvasUIMenu\n";
    auto r = Play(dir, script, 9);
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
