// The first-session docs script played twice by the binary, once redrawing only what changed and once
// with ZORVALE_FULL_REDRAW=1: every shot is the same file, byte for byte; and the screen-shapes script
// likewise on a taller and a wider target.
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

e2e::RunResult PlayDocsScript(const fs::path& dir, const char* name, bool fullRedraw,
                              const std::string& script = "session.script", const std::string& size = "",
                              int seed = 11) {
    if (fullRedraw) ::setenv("ZORVALE_FULL_REDRAW", "1", 1);
    else ::unsetenv("ZORVALE_FULL_REDRAW");
    auto r = e2e::RunBinary("--headless --render --seed " + std::to_string(seed) + " " + (size.empty() ? std::string() : "--size " + size + " ") +
                            "--save-dir " + (dir / name / "save").string() + " --shots " + (dir / name / "shots").string() +
                            " --script " + ZORVALE_SOURCE_DIR + "/docs/" + script);
    ::unsetenv("ZORVALE_FULL_REDRAW");
    return r;
}

void ExpectSameShots(const std::string& script, const std::string& size, size_t atLeast, int seed) {
    e2e::TempDir dir("zorvale-retained-shots");
    auto partial = PlayDocsScript(dir.path, "partial", false, script, size, seed);
    ASSERT_EQ(partial.exitCode, 0) << partial.output;
    auto full = PlayDocsScript(dir.path, "full", true, script, size, seed);
    ASSERT_EQ(full.exitCode, 0) << full.output;

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path / "full" / "shots"))
        names.push_back(entry.path().filename().string());
    ASSERT_GE(names.size(), atLeast) << full.output;
    for (const std::string& name : names) {
        const fs::path a = dir.path / "partial" / "shots" / name;
        ASSERT_TRUE(fs::exists(a)) << name;
        EXPECT_TRUE(ReadAll(a) == ReadAll(dir.path / "full" / "shots" / name)) << name << " differs";
    }
}

TEST(RetainedShots, TheSessionScriptShotsAreIdenticalWithAndWithoutPartialRedraws) {
    ExpectSameShots("session.script", "", 5u, 11);
}

// The margins of a taller and a wider screen are redrawn as exactly as the safe area.
TEST(RetainedShots, AtATallerAndAWiderShapeTheShotsAreIdenticalToo) {
    for (const char* size : {"720x1560", "960x1280"}) {
        SCOPED_TRACE(size);
        ExpectSameShots("screen-shapes.script", size, 4u, 3);
    }
}

}  // namespace
