// The bot through the binary: a short seeded session plays the whole loop (buys, merges, feeds, fights and
// wins) and leaves it in bot.jsonl and in the stored save; a logged error fails the session; its options
// are checked like every other.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/PreferenceStore.h"
#include "tests/e2e/BinaryRun.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunBinary;
using e2e::TempDir;
using nlohmann::json;

// Runs the binary's bot headless and judges it from outside, by exit code, printed output, the
// lines of bot.jsonl and the stored records. ProgressLines parses the progress file, while
// StoredRecord starts the binary a second time on the same save folder and picks one record out of
// what it prints, so it belongs after the bot's run has ended. Parsing does not throw: a malformed
// line becomes a discarded value, which is neither an object nor an array. Each test has its own
// temporary folder, so no save carries over.
std::vector<json> ProgressLines(const fs::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line, nullptr, false));
    return lines;
}

// The stored record under key, read back by a script run on the same save.
json StoredRecord(const fs::path& dir, const fs::path& save, const std::string& key) {
    e2e::WriteFile(dir / "state.script", "state\n");
    auto r = RunBinary("--headless --save-dir " + save.string() + " --script " + (dir / "state.script").string());
    std::istringstream in(r.output);
    // The space after the key belongs to the match: without it a key that begins another key would
    // match that longer one too. A key that was not printed ends in the null value below, which
    // the caller's is_object check turns into a failure showing the record.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + " ", 0) == 0) return json::parse(line.substr(key.size() + 1), nullptr, false);
    return json();
}

TEST(Bot, AShortSessionBuysMergesFeedsFightsAndWinsAndLeavesItInItsProgressAndTheSave) {
    TempDir dir("zorvale-bot");
    const fs::path save = dir.path / "save";
    constexpr int kMinutes = 6;
    auto r = RunBinary("--headless --bot --minutes " + std::to_string(kMinutes) + " --seed 5 --ads ready --save-dir " +
                       save.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const std::vector<json> lines = ProgressLines(save / "bot.jsonl");
    // Fatal, because the loop and lines.back() below rely on it: six minutes must give seven
    // lines, and back() on an empty vector is undefined.
    ASSERT_EQ(lines.size(), static_cast<size_t>(kMinutes + 1)) << "a line per game minute and the final one";
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].is_object()) << "line " << i + 1;
        // Indexes 0 to 5 carry minutes 1 to 6; index 6 is the final line and its minute is left
        // unchecked.
        if (i < static_cast<size_t>(kMinutes)) {
            EXPECT_EQ(lines[i]["minute"], static_cast<double>(i + 1));
        }
        // The first line has no predecessor, and i - 1 on an unsigned zero would wrap to a huge
        // index.
        if (i > 0) {
            EXPECT_GE(lines[i]["bought"], lines[i - 1]["bought"]) << "the counts only grow";
        }
    }
    const json& last = lines.back();
    EXPECT_EQ(last["final"], true);
    EXPECT_EQ(last["errors"], 0);
    for (const char* did : {"bought", "merged", "fed", "battles", "battlesWon", "questsClaimed", "adsWatched"})
        EXPECT_GT(last[did].get<int>(), 0) << did << "\n" << last.dump();
    // Three levels of 1 add up to 3, so a sum of 4 already proves that one of them went up,
    // whichever the bot chose to feed.
    EXPECT_GT(last["hpLevel"].get<int>() + last["attackLevel"].get<int>() + last["armorLevel"].get<int>(), 3)
        << "the levels read from the screen rose";
    EXPECT_FALSE(last["form"].get<std::string>().empty());
    EXPECT_EQ(last["unknownScreens"], 0) << "every screen of a plain session is one the bot knows";
    EXPECT_NE(r.output.find("\"final\":true"), std::string::npos) << "the summary ends the output";

    // The save holds what the screen showed: a won first stage and a pet that ate.
    const json stages = StoredRecord(dir.path, save, "KLO_MVC_STAGELISTMODEL");
    // Stops here if the record was not found, since the next line indexes into a const value,
    // which needs the keys to exist.
    ASSERT_TRUE(stages.is_object()) << stages.dump();
    EXPECT_EQ(stages["_models"][0]["_isWin"], true) << stages.dump();
    const json pets = StoredRecord(dir.path, save, "KLO_MVC_PETLISTMODEL");
    ASSERT_EQ(pets["_models"].size(), 1u);
    EXPECT_EQ(pets["_models"][0]["_lvHp"], last["hpLevel"]) << "the HP level the bot read is the stored one";
}

TEST(Bot, AnErrorLoggedDuringTheSessionMakesItFail) {
    TempDir dir("zorvale-bot-error");
    const fs::path save = dir.path / "save";
    fs::create_directories(save);
    {
        // A record with a wrong-typed value: the game repairs it and logs the repair as an error.
        auto opened = engine::PreferenceStore::Open(save.string());
        ASSERT_TRUE(opened.store);
        opened.store->SetString("KLO_MVC_CURRENCYMODEL", "{\"_foodCreate\":\"many\"}");
        // Must be saved inside this block: the store is destroyed at its end, before the binary
        // opens the same folder.
        ASSERT_TRUE(opened.store->Save());
    }
    // 0.2 minutes is 12 seconds, so the session ends before a full minute has passed; the last
    // line of the file is still expected to carry the error count.
    auto r = RunBinary("--headless --bot --minutes 0.2 --save-dir " + save.string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("error line(s) logged; the first:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("_foodCreate"), std::string::npos) << r.output;
    const std::vector<json> lines = ProgressLines(save / "bot.jsonl");
    ASSERT_FALSE(lines.empty());
    EXPECT_GE(lines.back()["errors"].get<int>(), 1);
}

TEST(Bot, ItsOptionsAreCheckedBeforeAnythingStarts) {
    TempDir dir("zorvale-bot-args");
    const std::string save = " --save-dir " + (dir.path / "save").string();
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--bot", "--bot runs headless"},
        {"--headless --bot --minutes 0", "--minutes needs a positive number"},
        {"--headless --bot --minutes -3", "--minutes needs a positive number"},
        {"--headless --bot --minutes soon", "--minutes needs a positive number"},
        {"--headless --bot --minutes", "--minutes needs a number"},
        {"--headless --minutes 5", "--minutes is for the bot"},
        {"--headless --bot --script x.script", "--bot plays the game alone"},
    };
    for (const Case& c : cases) {
        // The save folder comes first so that the case's text ends the options: in the case that
        // stops at --minutes, nothing follows that could be taken for its value.
        auto r = RunBinary(save + " " + c.args);
        // Refused options give 2, which keeps them apart from the 1 of a session that ran and
        // logged an error.
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
    // Checked once after the loop, because the cases share one folder and a file left by any of
    // them would still be there.
    EXPECT_FALSE(fs::exists(dir.path / "save" / "bot.jsonl")) << "nothing ran";
}

}  // namespace
