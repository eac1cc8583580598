// Random play through the binary: hundreds of taps and drags anywhere, with restarts, never crash the game
// and never leave the board in a state its records cannot hold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>
#include <set>
#include <sstream>
#include <string>

#include "tests/e2e/BinaryRun.h"

namespace {

std::string RandomSession(uint32_t seed, int actions) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto point = [&] { return std::to_string(pick(10, 710)) + "," + std::to_string(pick(10, 1270)); };
    // The training HUD's buttons, then those of a battle and its popups: a session may wander into a
    // battle from the map, so every named tap is one that may not be on the screen.
    const char* buttons[] = {"btnSetting", "btnUpgrade",  "btnQuest", "btnAutoMerge", "btnBuyFood", "btnBattle",
                             "btnRollDice", "btnReady",   "btnHome",  "btnRetry",     "btnClose",   "btnClaim",
                             "btnConfirm",  "btnNextStage"};
    constexpr int kButtons = static_cast<int>(sizeof(buttons) / sizeof(buttons[0]));
    const char* waits[] = {"0.1", "0.5", "1.6"};
    std::ostringstream s;
    s << "wait 2\ntap card@Pet2\nwait 0.3\ntap btnConfirm\nwait 1\n";
    for (int i = 0; i < actions; ++i) {
        int r = pick(0, 99);
        if (r < 35)
            s << "tap-if btnCreateFood\n";
        else if (r < 60)
            s << "drag " << point() << " " << point() << " " << waits[pick(0, 1)] << "\n";
        else if (r < 80)
            s << "tap " << point() << "\n";
        else if (r < 90)
            s << "tap-if " << buttons[pick(0, kButtons - 1)] << "\n";
        else
            s << "wait " << waits[pick(0, 2)] << "\n";
        if (i % 50 == 49) s << "restart\nwait 2\n";
    }
    s << "wait 3\nstate\n";
    return s.str();
}

// The record printed by `state` for one key.
nlohmann::json Record(const std::string& output, const std::string& key) {
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + " ", 0) == 0) return nlohmann::json::parse(line.substr(key.size() + 1), nullptr, false);
    return nlohmann::json();
}

TEST(RandomPlay, HundredsOfRandomTouchesKeepTheGameAndItsRecordsSound) {
    for (uint32_t seed : {7u, 21u}) {
        e2e::TempDir dir("zorvale-random-play");
        e2e::WriteFile(dir.path / "play.txt", RandomSession(seed, 300));
        auto r = e2e::RunBinary("--headless --seed " + std::to_string(seed) + " --save-dir " +
                                (dir.path / "save").string() + " --script " + (dir.path / "play.txt").string());
        ASSERT_EQ(r.exitCode, 0) << "seed " << seed << "\n" << r.output;

        nlohmann::json food = Record(r.output, "KLO_MVC_FOODLISTMODEL");
        ASSERT_TRUE(food.is_object()) << r.output;
        std::set<int> boardSlots;
        for (const auto& item : food["_models"]) {
            int slot = item["_slotId"].get<int>();
            EXPECT_GE(item["_level"].get<int>(), 1);
            EXPECT_TRUE(slot >= 0 && slot < 12) << "after the last wait every item is on the board: " << slot;
            EXPECT_TRUE(boardSlots.insert(slot).second) << "two items on slot " << slot;
        }
        nlohmann::json credits = Record(r.output, "KLO_MVC_CURRENCYMODEL");
        ASSERT_TRUE(credits.is_object());
        EXPECT_GE(credits["_foodCreate"].get<int>(), 0);
        EXPECT_LT(credits["_foodCreate"].get<int>(), 60) << "some food was bought";
        nlohmann::json pets = Record(r.output, "KLO_MVC_PETLISTMODEL");
        ASSERT_EQ(pets["_models"].size(), 1u) << "exactly the chosen pet";
    }
}

}  // namespace
