// The zorvale binary plays the game: start scene, the switch to training, and the game's script steps.
#include <gtest/gtest.h>

#include "tests/e2e/BinaryRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using e2e::RunResult;
using e2e::TempDir;

// Feeds short scripts to the binary and checks the exit code and the printed text. RunScript
// writes the script into the test's folder and runs it on the save folder beside it, with a fixed
// seed; a second call with the same TempDir overwrites the script but continues on the same save.
// CountLines counts the lines that start with a prefix, which is how the tests see whether the
// state step printed its records. A script that runs through exits 0, a failed expectation 1, and
// a tap on something absent 2.
RunResult RunScript(const TempDir& dir, const std::string& script, const std::string& extra = "") {
    fs::path file = dir.path / "script.txt";
    std::ofstream(file) << script;
    return e2e::RunBinary("--headless --seed 5 --save-dir " + (dir.path / "save").string() + " --script " +
                          file.string() + " " + extra);
}

int CountLines(const std::string& text, const std::string& prefix) {
    int n = 0;
    std::istringstream in(text);
    // rfind with position 0 matches only at the start of the line, and the comparison adds 1 or 0
    // to the count.
    for (std::string line; std::getline(in, line);) n += line.rfind(prefix, 0) == 0;
    return n;
}

TEST(GameBinary, TwoSecondsInTheTrainingCanvasIsThereAndStateHasTenRecords) {
    TempDir dir;
    auto r = RunScript(dir,
                       "wait 2\n"
                       "tap CanvasUIMenu\n"
                       "state\n"
                       "expect KLO_MVC_CURRENCYMODEL /_foodCreate == 60\n"
                       "expect KLO_MVC_FACTORYMODEL /_pieces == 0\n"
                       "expect KLO_MVC_SETTINGMODEL /_isMusic == true\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(CountLines(r.output, "KLO_MVC_"), 10) << r.output;
    EXPECT_NE(r.output.find("KLO_MVC_CURRENCYMODEL {\"_foodCreate\":60}"), std::string::npos) << r.output;
}

TEST(GameBinary, BeforeTheSwitchTheTrainingCanvasIsNotThere) {
    TempDir dir;
    auto r = RunScript(dir, "tap CanvasUIMenu\n");
    // No wait comes before the tap, so the start scene is still showing; the missing target gives
    // 2, not the 1 of a failed expect.
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("CanvasUIMenu"), std::string::npos) << r.output;
}

TEST(GameBinary, FailedExpectExitsOneWithKeyPointerAndValue) {
    TempDir dir;
    // A fresh save holds 60, so asking for at least 61 fails by one; the state step after it shows
    // whether the script went on.
    auto r = RunScript(dir, "wait 0.5\nexpect KLO_MVC_CURRENCYMODEL /_foodCreate >= 61\nstate\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("KLO_MVC_CURRENCYMODEL /_foodCreate is 60"), std::string::npos) << r.output;
    EXPECT_EQ(CountLines(r.output, "KLO_MVC_"), 0) << "the script stops at the failed expect";
}

TEST(GameBinary, ExpectLogAndRestartOnTheSameSaveFolder) {
    TempDir dir;
    // Nothing went wrong in a fresh start, so there is no error to find.
    auto r = RunScript(dir,
                       "wait 1\n"
                       "expect-log \"Popup\"\n");
    EXPECT_EQ(r.exitCode, 1) << r.output;  // no popup error was logged
    EXPECT_NE(r.output.find("no error containing \"Popup\""), std::string::npos) << r.output;

    // Runs on the save left by the script above and restarts within the run as well, so both ways
    // of loading an existing save are covered.
    auto ok = RunScript(dir, "wait 1\nrestart\nwait 2\ntap CanvasUIMenu\nads fail\nexpect KLO_MVC_FACTORYMODEL /_level == 1\n");
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
}

TEST(GameBinary, HelpListsTheShowcaseAsADeveloperOption) {
    std::string cmd = std::string(ZORVALE_BINARY) + " --help";
    FILE* pipe = popen(cmd.c_str(), "r");
    // Must stop the test here, as reading from a null pipe is undefined.
    ASSERT_NE(pipe, nullptr);
    std::string out;
    // Longer output arrives in pieces of up to 511 characters, which are joined before the search,
    // so an option split between two pieces is still found.
    char buf[512];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    // pclose waits for the program and returns its wait status, which is 0 only for a normal exit
    // with code 0.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_NE(out.find("--showcase"), std::string::npos) << out;
}

}  // namespace
