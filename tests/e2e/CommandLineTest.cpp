// What a new user meets first, through the binary: the help text, a quiet terminal, where screenshots go
// and why a save folder cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/BinaryRun.h"

namespace fs = std::filesystem;

namespace {

using e2e::RunBinary;
using e2e::TempDir;
using e2e::WriteFile;

// Starts the binary with different options and compares exit codes, the two output streams and the
// files left on disk with what a user should find. ReadAll gives the whole log as one string, and
// an empty one if the file cannot be opened, so a missing log fails the search for its text. The
// tests work in temporary folders, and those that run the binary several times reuse one folder,
// so later runs meet the files of earlier ones.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CommandLine, HelpSaysWhatHeadlessAloneDoesWhereTheSaveIsAndHowPointsCount) {
    auto r = RunBinary("--help");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* says : {"self-check", "--shots DIR", "~/.local/share/zorvale", "$XDG_DATA_HOME/zorvale",
                             "720 x 1280", "bottom-left", "y upwards"})
        EXPECT_NE(r.output.find(says), std::string::npos) << says << "\n" << r.output;
}

// Info goes to the log file in the save folder; the terminal hears only the run's own lines.
TEST(CommandLine, APlainRunLeavesStandardErrorEmptyAndLogsInfoToTheFile) {
    TempDir dir;
    const fs::path save = dir.path / "save", script = dir.path / "s.txt";
    WriteFile(script, "wait 1\n");
    // The second argument names a file for standard error, so that it can be compared apart from
    // standard output.
    auto scripted = RunBinary("--headless --save-dir " + save.string() + " --script " + script.string(),
                              dir.path / "err.txt");
    EXPECT_EQ(scripted.exitCode, 0) << scripted.errors;
    EXPECT_EQ(scripted.errors, "");
    // A wait prints nothing, so a script made only of waits must leave standard output empty as
    // well.
    EXPECT_EQ(scripted.output, "");
    EXPECT_NE(ReadAll(save / "zorvale.log").find("[info] Desktop ads ready"), std::string::npos);

    // Without a script the same command does the self-check, whose report belongs on standard
    // output and not among the errors.
    auto check = RunBinary("--headless --save-dir " + save.string(), dir.path / "err.txt");
    EXPECT_EQ(check.exitCode, 0) << check.errors;
    EXPECT_EQ(check.errors, "");
    EXPECT_NE(check.output.find("self-check"), std::string::npos) << check.output;
}

// A script names its pictures; the run decides where they go, so no run writes over files kept elsewhere.
TEST(CommandLine, RelativeShotsGoUnderTheShotsFolderAndAbsoluteOnesWhereTheySay) {
    TempDir dir;
    const fs::path save = dir.path / "save", script = dir.path / "s.txt", absolute = dir.path / "abs.png";
    WriteFile(script, "wait 0.2\nshot sub/one.png\nshot " + absolute.string() + "\n");
    // Shared by the three runs below, which differ only in --shots; they use the same save folder
    // and script.
    const std::string run = "--headless --render --save-dir " + save.string() + " --script " + script.string();

    auto byDefault = RunBinary(run);
    ASSERT_EQ(byDefault.exitCode, 0) << byDefault.output;
    EXPECT_TRUE(fs::exists(save / "shots" / "sub" / "one.png"));
    EXPECT_NE(byDefault.output.find("shot " + (save / "shots" / "sub" / "one.png").string()), std::string::npos)
        << byDefault.output;
    EXPECT_TRUE(fs::exists(absolute));

    const fs::path chosen = dir.path / "pictures";
    auto given = RunBinary(run + " --shots " + chosen.string());
    ASSERT_EQ(given.exitCode, 0) << given.output;
    // Only the relative picture is checked here: the absolute one already exists from the first
    // run and would prove nothing.
    EXPECT_TRUE(fs::exists(chosen / "sub" / "one.png"));

    // A regular file stands where the folder should go, so creating the folder has to fail
    // whatever the user's permissions are.
    WriteFile(dir.path / "blocker", "x");
    auto blocked = RunBinary(run + " --shots " + (dir.path / "blocker").string());
    EXPECT_EQ(blocked.exitCode, 2);
    EXPECT_NE(blocked.output.find("cannot make the folder"), std::string::npos) << blocked.output;
}

TEST(CommandLine, AnUnusableSaveFolderSaysWhy) {
    TempDir dir;
    const fs::path file = dir.path / "plain-file";
    WriteFile(file, "x");
    struct Case {
        fs::path folder;
        const char* says;
    };
    // The first path is itself a file. The second lies below that file, so the system refuses to
    // create it and its own reason appears in the brackets.
    const Case cases[] = {
        {file, "cannot be used: it is a file"},
        {file / "inside", "cannot be used: it could not be made (Not a directory)"},
    };
    for (const Case& c : cases) {
        auto r = RunBinary("--headless --save-dir " + c.folder.string(), dir.path / "err.txt");
        // An unusable save folder gives 1, unlike the unusable shots folder above, which gives 2.
        EXPECT_EQ(r.exitCode, 1) << c.folder;
        EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
        // The message must also name the folder, so the user can tell which path was refused.
        EXPECT_NE(r.errors.find(c.folder.string()), std::string::npos) << r.errors;
    }
}

}  // namespace
