// The whole program: the script runner drives the showcase through the real host, in process and as
// the zorvale binary.
#include <gtest/gtest.h>

#include "tests/e2e/BinaryRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppHost.h"
#include "app/Showcase.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;

namespace {

using e2e::RunBinary;
using e2e::RunResult;
using e2e::TempDir;
using e2e::WriteFile;

// The fixed seed makes the in-process runs repeatable. Rendering is left to the caller, since a
// script without shots does not need it.
zorvaleapp::Options HeadlessOptions(const fs::path& saveDir, bool render) {
    zorvaleapp::Options o;
    o.headless = true;
    o.render = render;
    o.saveDir = saveDir.string();
    o.seedGiven = true;
    o.seed = 7;
    return o;
}

// The host lives in the test's process, so the scene's objects can be inspected after the script
// ends. The scene has to be registered and loaded before the runner starts, or there is no button
// to tap.
TEST(ShowcaseScript, TapOnTheButtonChangesTheLabel) {
    TempDir dir;
    zorvaleapp::AppHost host(HeadlessOptions(dir.path, false));
    ASSERT_TRUE(host.Ok()) << host.Error();
    zorvaleapp::RegisterShowcase(host.engine(), host.audio());
    host.engine().scenes().LoadScene(zorvaleapp::kShowcaseScene);
    std::ostringstream out;
    engine::ScriptRunner runner(host, out);
    auto r = runner.RunText("wait 0.5\ntap btnShowcase\nwait 0.1\ntap btnShowcase\n");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    auto* label = host.engine().Find("lblTaps")->GetComponent<engine::Text>();
    // GetText returns the source string with its colour tags, not the text as shown, so two taps
    // read as the number 2 inside the markup.
    EXPECT_EQ(label->GetText(), "Taps: <color=yellow>2</color>");
}

TEST(ShowcaseScript, MissingObjectStopsTheScriptWithExitCodeTwo) {
    TempDir dir;
    zorvaleapp::AppHost host(HeadlessOptions(dir.path, false));
    ASSERT_TRUE(host.Ok()) << host.Error();
    zorvaleapp::RegisterShowcase(host.engine(), host.audio());
    host.engine().scenes().LoadScene(zorvaleapp::kShowcaseScene);
    std::ostringstream out;
    engine::ScriptRunner runner(host, out);
    // The tap is the whole script, so the code and message in the result can only come from the
    // failed lookup.
    auto r = runner.RunText("tap btnNowhere");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find("object 'btnNowhere' not found"), std::string::npos);
}

TEST(ShowcaseBinary, ScriptWithShotsWritesPngsAndExitsZero) {
    TempDir dir;
    fs::path script = dir.path / "s.txt";
    fs::path before = dir.path / "before.png", after = dir.path / "after.png";
    WriteFile(script, "wait 0.5\nshot " + before.string() + "\ntap btnShowcase\nwait 0.3\nshot " + after.string() + "\n");
    auto r = RunBinary("--showcase --headless --render --seed 3 --save-dir " + (dir.path / "save").string() + " --script " +
                       script.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(fs::exists(before));
    ASSERT_TRUE(fs::exists(after));
    // A size above 1000 bytes rules out an empty file or a bare PNG header.
    EXPECT_GT(fs::file_size(before), 1000u);
    // The label and the slider changed between the two pictures.
    std::ifstream a(before, std::ios::binary), b(after, std::ios::binary);
    std::string sa((std::istreambuf_iterator<char>(a)), {}), sb((std::istreambuf_iterator<char>(b)), {});
    EXPECT_NE(sa, sb);
}

// Four runs, one after another. Mistakes in the command line or the script exit with 2, while an
// empty script and a run with no script at all both exit with 0.
TEST(ShowcaseBinary, CommandLineErrorsAndHeadlessSelfCheck) {
    TempDir dir;
    auto bad = RunBinary("--bogus");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("unknown option '--bogus'"), std::string::npos);

    // /dev/null reads as an empty script: there is nothing to do, and that counts as success.
    auto noShot = RunBinary("--showcase --headless --save-dir " + dir.path.string() + " --script /dev/null");
    EXPECT_EQ(noShot.exitCode, 0) << noShot.output;

    fs::path script = dir.path / "shot.txt";
    WriteFile(script, "shot x.png\n");
    // The script asks for a picture but the command line lacks --render, so the run must fail with
    // a message rather than skip the shot.
    auto needsRender = RunBinary("--showcase --headless --save-dir " + dir.path.string() + " --script " + script.string());
    EXPECT_EQ(needsRender.exitCode, 2);
    EXPECT_NE(needsRender.output.find("screenshots need --render"), std::string::npos);

    // With neither a window nor a script the program reports a self-check, and its output names
    // the database file of the save.
    auto check = RunBinary("--showcase --headless --save-dir " + dir.path.string());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("self-check"), std::string::npos);
    EXPECT_NE(check.output.find("prefs.sqlite3"), std::string::npos);
}

TEST(ShowcaseBinary, SecondProcessOnTheSameSaveFolderIsRefused) {
    TempDir dir;
    // The store stays open in this process until the test ends, and that is what the started
    // binary runs into. Closing it before RunBinary would leave the folder free and the start
    // would succeed.
    auto opened = engine::PreferenceStore::Open(dir.path.string());
    ASSERT_TRUE(opened.store);
    auto second = RunBinary("--showcase --headless --save-dir " + dir.path.string());
    // Exit code 1 stands for a save folder that cannot be had, apart from the 2 given for a bad
    // command line.
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.output.find("already running"), std::string::npos) << second.output;
}

TEST(ShowcaseBinary, UnusableSaveFolderIsAClearError) {
    TempDir dir;
    // The path exists but is a file, so the program can neither create the folder nor open a store
    // in it.
    fs::path file = dir.path / "plain-file";
    WriteFile(file, "x");
    auto r = RunBinary("--showcase --headless --save-dir " + file.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("cannot be used: it is a file"), std::string::npos) << r.output;
}

}  // namespace
