// The first-session docs script played twice by the binary, once redrawing only what changed and once
// with ZORVALE_FULL_REDRAW=1: every shot is the same file, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/BinaryRun.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so the caller checks that a shot exists
// before comparing its bytes.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

e2e::RunResult PlayDocsScript(const fs::path& dir, const char* name, bool fullRedraw) {
    // The binary inherits the test's environment. The other branch clears a value the shell may
    // have set, which would turn the partial run into a second full one.
    if (fullRedraw) ::setenv("ZORVALE_FULL_REDRAW", "1", 1);
    else ::unsetenv("ZORVALE_FULL_REDRAW");
    auto r = e2e::RunBinary("--headless --render --seed 11 --save-dir " + (dir / name / "save").string() + " --shots " +
                            (dir / name / "shots").string() + " --script " + ZORVALE_SOURCE_DIR +
                            "/docs/session.script");
    ::unsetenv("ZORVALE_FULL_REDRAW");
    return r;
}

TEST(RetainedShots, TheSessionScriptShotsAreIdenticalWithAndWithoutPartialRedraws) {
    e2e::TempDir dir("zorvale-retained-shots");
    auto partial = PlayDocsScript(dir.path, "partial", false);
    ASSERT_EQ(partial.exitCode, 0) << partial.output;
    auto full = PlayDocsScript(dir.path, "full", true);
    ASSERT_EQ(full.exitCode, 0) << full.output;

    // The full run's folder supplies the names, and the minimum of five keeps the loop below from
    // passing because no shot was written.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path / "full" / "shots"))
        names.push_back(entry.path().filename().string());
    ASSERT_GE(names.size(), 5u) << full.output;
    for (const std::string& name : names) {
        const fs::path a = dir.path / "partial" / "shots" / name;
        ASSERT_TRUE(fs::exists(a)) << name;
        // Comparing inside EXPECT_TRUE keeps the raw bytes of two pictures out of the failure
        // message.
        EXPECT_TRUE(ReadAll(a) == ReadAll(dir.path / "full" / "shots" / name)) << name << " differs";
    }
}

}  // namespace
