// The game's script steps on the running game: state, expect, expect-log, stage, popup and restart.
#include "game/scenes/GameScriptSteps.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/ConfigManager.h"
#include "game/data/StageConfig.h"
#include "game/models/PetListModel.h"
#include "game/models/PetModel.h"
#include "game/models/RewardModel.h"
#include "game/progression/popups/PopupWinView.h"
#include "game/shell/PopupManager.h"
#include "tests/game/GameFixture.h"

namespace Zorvale::testing {
namespace {

// Runs the script steps against a live game and judges them mainly by exit code. SetUp brings each
// test to the training scene on a fresh fixture, and most tests then hand script text to
// RunScript. Code 0 means every step held, 1 that a check failed or a popup was already open, and
// 2 that a line was malformed or named something the step does not take. Where the code says too
// little, tests also read the printed text, the message, the active scene or the popup objects.
class GameSteps : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        BootToTraining();
    }
};

// Each printed line is a record key, one space and the JSON. The split is at the first space, so
// spaces inside JSON strings do no harm.
TEST_F(GameSteps, StatePrintsTheTenRecordsAsCompactJson) {
    std::string printed;
    auto r = RunScript("state\n", &printed);
    ASSERT_EQ(r.exitCode, 0) << r.message;
    std::vector<std::string> keys;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        size_t space = line.find(' ');
        ASSERT_NE(space, std::string::npos) << line;
        std::string json = line.substr(space + 1);
        EXPECT_EQ(json.find('\n'), std::string::npos);
        // With exceptions off, bad JSON gives a discarded value, which is_object() rejects with
        // the line in the message. ordered_json keeps the fields in printed order; the default
        // type sorts keys, and the dump below could then differ from a correct line.
        auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
        ASSERT_TRUE(parsed.is_object()) << line;
        EXPECT_EQ(parsed.dump(), json) << "not compact: " << line;
        keys.push_back(line.substr(0, space));
    }
    // Vector equality fixes the order of the records as well as their names, so a missing, extra
    // or moved key fails.
    EXPECT_EQ(keys, (std::vector<std::string>{"KLO_MVC_PETLISTMODEL", "KLO_MVC_STAGELISTMODEL", "KLO_MVC_FOODLISTMODEL",
                                              "KLO_MVC_FACTORYMODEL", "KLO_MVC_SETTINGMODEL", "KLO_MVC_PETCHOOSEMODEL",
                                              "KLO_MVC_CURRENCYMODEL", "KLO_MVC_INGAMEMODEL", "KLO_MVC_USERMODEL",
                                              "KLO_MVC_QUESTLISTMODEL"}));
    // The closing brace and newline belong to the searched text, so a second field in this record
    // would fail the check.
    EXPECT_NE(printed.find("KLO_MVC_CURRENCYMODEL {\"_foodCreate\":60}\n"), std::string::npos) << printed;
}

// The rows share one booted game whose _foodCreate is 60. Numbers compare by value, so 60.0 equals
// 60, while the string "60" does not. A pointer that leads nowhere reads as null: it equals null,
// differs from 1 and fails an ordering such as < 1. An unknown record fails with 1, but a bad
// literal, a bad operator, an ordering against a boolean or a missing comparison gives 2.
TEST_F(GameSteps, ExpectComparesJsonValuesAtAPointer) {
    struct Case {
        const char* line;
        int exitCode;
    };
    const Case cases[] = {
        {"expect KLO_MVC_CURRENCYMODEL /_foodCreate == 60", 0},
        {"expect KLO_MVC_CURRENCYMODEL /_foodCreate == 60.0", 0},
        {"expect KLO_MVC_CURRENCYMODEL /_foodCreate != 61", 0},
        {"expect KLO_MVC_CURRENCYMODEL /_foodCreate < 61", 0},
        {"expect KLO_MVC_CURRENCYMODEL /_foodCreate <= 60", 0},
        {"expect KLO_MVC_CURRENCYMODEL /_foodCreate > 59", 0},
        {"expect KLO_MVC_CURRENCYMODEL /_foodCreate >= 60", 0},
        {"expect KLO_MVC_CURRENCYMODEL /_foodCreate > 60", 1},
        {"expect KLO_MVC_CURRENCYMODEL /_foodCreate == \"60\"", 1},
        {"expect KLO_MVC_SETTINGMODEL /_isSound == true", 0},
        {"expect KLO_MVC_SETTINGMODEL /_isMusic == false", 1},
        {"expect KLO_MVC_FACTORYMODEL /_level == 1", 0},
        {"expect KLO_MVC_STAGELISTMODEL /_models/0/_id == 1", 0},
        {"expect KLO_MVC_STAGELISTMODEL /_models/0/_isWin == false", 0},
        {"expect KLO_MVC_CURRENCYMODEL /_nothing == 1", 1},
        {"expect KLO_MVC_CURRENCYMODEL /_nothing != 1", 0},
        {"expect KLO_MVC_CURRENCYMODEL /_nothing == null", 0},
        {"expect KLO_MVC_STAGELISTMODEL /_models/999 == null", 0},
        {"expect KLO_MVC_STAGELISTMODEL /_models/0 == null", 1},
        {"expect KLO_MVC_CURRENCYMODEL /_nothing != null", 1},
        {"expect KLO_MVC_CURRENCYMODEL /_nothing < 1", 1},
        {"expect KLO_MVC_NOSUCHMODEL /_x == 1", 1},
        {"expect KLO_MVC_CURRENCYMODEL /_foodCreate == sixty", 2},
        {"expect KLO_MVC_CURRENCYMODEL /_foodCreate ~ 60", 2},
        {"expect KLO_MVC_SETTINGMODEL /_isSound < true", 2},
        {"expect KLO_MVC_CURRENCYMODEL /_foodCreate", 2},
    };
    for (const Case& c : cases) {
        auto r = RunScript(std::string(c.line) + "\n");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.line << ": " << r.message;
    }
}

TEST_F(GameSteps, StagePlaysAStageAsTheStageMapWould) {
    // A fresh store has no current pet, so one is added before any stage is played.
    models().petListModel->AddPet(std::make_shared<PetModel>("Pet1", 0));
    for (const char* line : {"stage", "stage one", "stage 1 2", "stage 1x"})
        EXPECT_EQ(RunScript(std::string(line) + "\n").exitCode, 2) << line;
    // An unknown stage does not fail the step itself: the refusal shows only as a logged error,
    // which expect-log picks up. The scene must stay as it was.
    EXPECT_EQ(RunScript("stage 999\nwait 1\nexpect-log \"stage 999 is not in the stage table\"\n").exitCode, 0);
    EXPECT_EQ(engine().scenes().ActiveScene(), "scn_Game");

    // The wait gives the scene switch time to finish before the battle scene and its roll button
    // are looked up.
    EXPECT_EQ(RunScript("stage 4\nwait 3\n").exitCode, 0);
    EXPECT_EQ(engine().scenes().ActiveScene(), "scn_Battle");
    EXPECT_NE(engine().Find("btnRollDice"), nullptr);
}

// The message has to carry the value found (60), not just the one asked for (7), so a failed
// script can be understood from its output.
TEST_F(GameSteps, FailedExpectNamesKeyPointerAndTheValueSeen) {
    auto r = RunScript("expect KLO_MVC_CURRENCYMODEL /_foodCreate == 7\n");
    ASSERT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("KLO_MVC_CURRENCYMODEL"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("/_foodCreate"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("is 60"), std::string::npos) << r.message;
}

TEST_F(GameSteps, ExpectSeesChangesMadeByTheGame) {
    // Only the model in memory changes and the test does not write it to the store, so expect has
    // to report the live value.
    models().currencyModel->SetFoodCreate(3);
    EXPECT_EQ(RunScript("expect KLO_MVC_CURRENCYMODEL /_foodCreate == 3\n").exitCode, 0);
}

TEST_F(GameSteps, ExpectLogLooksOnlySinceTheLastOne) {
    std::ostringstream out;
    // One runner and one steps object serve every RunText call, because the place reached in the
    // log must carry over from one expect-log to the next.
    engine::ScriptRunner runner(host(), out);
    GameScriptSteps steps;
    steps.Install(runner);
    // Nothing has logged this text yet. The failure must not spoil the later call that does find
    // it.
    EXPECT_EQ(runner.RunText("expect-log \"Popup Map is not found\"\n").exitCode, 1);
    engine::Log::Error("Popup Map is not found");
    engine::Log::Warning("Audio Tick is not found");
    EXPECT_EQ(runner.RunText("expect-log \"Popup Map is not found\"\n").exitCode, 0);
    // Consumed: the same text needs a new error.
    EXPECT_EQ(runner.RunText("expect-log \"Popup Map is not found\"\n").exitCode, 1);
    // Warnings do not count.
    EXPECT_EQ(runner.RunText("expect-log \"Audio Tick\"\n").exitCode, 1);
    EXPECT_EQ(runner.RunText("expect-log\n").exitCode, 2);
}

TEST_F(GameSteps, PopupOpensEachResultPopupAndRefusesWhatItCannotOpen) {
    PopupManager* popups = game()->popupManager();
    auto r = RunScript("popup win 7\nwait 0.1\npopup chest\npopup lose\n");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    // All three are open together: opening one does not close another.
    for (PopupType type : {PopupType::Win, PopupType::Chest, PopupType::Lose}) EXPECT_TRUE(popups->IsShowing(type));
    ASSERT_NE(engine().Find("PopupWin"), nullptr);
    const PopupWinView* win = engine().Find("PopupWin")->GetComponent<PopupWinView>();
    ASSERT_EQ(win->Models().size(), 4u);
    // The third reward is compared with the row of stage 7, which shows that the script's number
    // reached the view.
    EXPECT_EQ(win->Models()[2]->Amount(), game()->configs()->stageConfig->GetConfig(7)->foodCreate);
    // Already open, unknown, or not said right.
    EXPECT_EQ(RunScript("popup lose\n").exitCode, 1);
    // Stage 999 has no row, win lacks its stage and chest takes no number. Map is a real
    // PopupType, yet this step does not take it.
    for (const char* line : {"popup win 999\n", "popup win\n", "popup chest 3\n", "popup map\n", "popup\n"})
        EXPECT_EQ(RunScript(line).exitCode, 2) << line;
}

TEST_F(GameSteps, CorruptRecordIsLoggedAndTheGameStillStarts) {
    // The running model keeps its own value; only the restart reads the store again and meets the
    // broken text. The record then falls back to its base value of 60.
    store().SetString("KLO_MVC_CURRENCYMODEL", "{not json");
    auto r = RunScript("restart\nwait 2\nexpect KLO_MVC_CURRENCYMODEL /_foodCreate == 60\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(engine().scenes().ActiveScene(), "scn_Game");
}

}  // namespace
}  // namespace Zorvale::testing
