// Starts of the binary with one cache folder: the second start of a fresh save rasterises nothing, and a
// cache folder that cannot be used leaves the game as it was, with one warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "tests/e2e/BinaryRun.h"

namespace fs = std::filesystem;

namespace {

using e2e::RunBinary;
using e2e::TempDir;
using e2e::WriteFile;

// A count of -1 means the closing line was never read: with no log file, or a log without that
// line, all four stay at -1. A run that logged nothing therefore cannot pass for one that
// rasterised 0.
struct Counts {
    int rasterised = -1;
    int fromCache = -1;
    int labelsRendered = -1;
    int labelsFromCache = -1;
};

// The run's closing log line in its save folder.
Counts RasterCounts(const fs::path& saveDir) {
    std::ifstream in(saveDir / "zorvale.log", std::ios::binary);
    const std::string log(std::istreambuf_iterator<char>(in), {});
    static const std::regex line(
        R"(Rasters this run: (\d+) rasterised, (\d+) read from the cache; labels: (\d+) rendered, (\d+) read from the cache)");
    std::smatch m;
    Counts c;
    // A search, not a full match, because the line sits among whatever else the log holds. The
    // first match in the file fills all four counts together.
    if (std::regex_search(log, m, line)) {
        c.rasterised = std::stoi(m[1]);
        c.fromCache = std::stoi(m[2]);
        c.labelsRendered = std::stoi(m[3]);
        c.labelsFromCache = std::stoi(m[4]);
    }
    return c;
}

// The two starts share the cache folder but not the save folder, so whatever the second start is
// spared can only have come from the cache.
TEST(RasterCacheStart, TheSecondStartOfAFreshSaveRasterisesNothing) {
    TempDir dir;
    const fs::path script = dir.path / "s.script", cache = dir.path / "cache";
    WriteFile(script, "wait-for card@Pet3\n");
    auto start = [&](const char* save) {
        return RunBinary("--headless --render --save-dir " + (dir.path / save).string() + " --cache-dir " +
                         cache.string() + " --script " + script.string());
    };
    auto first = start("save1");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const Counts cold = RasterCounts(dir.path / "save1");
    // Without this lower bound the comparison further down could hold as 0 == 0 for a start that
    // drew nothing.
    EXPECT_GT(cold.rasterised, 10);
    EXPECT_EQ(cold.fromCache, 0);
    EXPECT_FALSE(fs::is_empty(cache / "rasters"));

    auto second = start("save2");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const Counts warm = RasterCounts(dir.path / "save2");
    EXPECT_EQ(warm.rasterised, 0);
    // The counts must mirror each other: if the cold start rasterised 40, the warm one reports 0
    // rasterised and 40 read from the cache.
    EXPECT_EQ(warm.fromCache, cold.rasterised);
    EXPECT_GT(cold.labelsRendered, 5);
    EXPECT_EQ(warm.labelsRendered, 0) << "no label is rendered again, so no font is opened";
    EXPECT_EQ(warm.labelsFromCache, cold.labelsRendered);
    EXPECT_EQ(second.output, "") << "a warm start is as quiet as a cold one";
}

// The cache path runs through a regular file, so no directory can be made there, whatever rights
// the user running the test has.
TEST(RasterCacheStart, ACacheFolderThatCannotBeMadeIsOneWarningAndTheGamePlaysOn) {
    TempDir dir;
    const fs::path script = dir.path / "s.script", blocker = dir.path / "blocker";
    WriteFile(blocker, "a file where the cache folder would go");
    WriteFile(script, "wait-for card@Pet3\n");
    auto r = RunBinary("--headless --render --save-dir " + (dir.path / "save").string() + " --cache-dir " +
                       (blocker / "cache").string() + " --script " + script.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    size_t warnings = 0;
    // Each search resumes one character past the last hit, so every tag is counted once and npos
    // ends the loop.
    for (size_t at = r.output.find("[warning]"); at != std::string::npos; at = r.output.find("[warning]", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << r.output;
    EXPECT_NE(r.output.find("raster cache folder"), std::string::npos) << r.output;
    // More than ten rasters show that the run still did its drawing without a cache; an unread
    // log, at -1, fails here too.
    EXPECT_GT(RasterCounts(dir.path / "save").rasterised, 10);
}

TEST(RasterCacheStart, HelpNamesTheCacheFolderAndItsDefault) {
    auto r = RunBinary("--help");
    ASSERT_EQ(r.exitCode, 0);
    for (const char* says : {"--cache-dir DIR", "$XDG_CACHE_HOME/zorvale", "~/.cache/zorvale"})
        EXPECT_NE(r.output.find(says), std::string::npos) << says << "\n" << r.output;
    // The option ends the command line with no folder after it, which must be an error and not a
    // silent fall back to the default.
    auto missing = RunBinary("--headless --cache-dir");
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.output.find("--cache-dir needs a folder"), std::string::npos) << missing.output;
}

}  // namespace
