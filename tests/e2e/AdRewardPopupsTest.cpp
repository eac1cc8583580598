// The food shop and the automatic merge played through the binary's automation interface: opened from the
// training HUD, an ad watched for food and the free merge started on a board of four equal items, then
// the same with no ads and with ads that never confirm, which pay nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/BinaryRun.h"

namespace {

// A new player with a pet and four level-1 items bought with 4 of the 60 starting credits.
const char* const kFourItems =
    "wait 2\n"
    "tap card@Pet1\nwait 0.3\n"
    "tap btnConfirm\nwait 1.5\n"
    "tap btnCreateFood\nwait 0.3\n"
    "tap btnCreateFood\nwait 0.3\n"
    "tap btnCreateFood\nwait 0.3\n"
    "tap btnCreateFood\nwait 0.8\n"
    "expect KLO_MVC_CURRENCYMODEL /_foodCreate == 56\n"
    "expect KLO_MVC_FOODLISTMODEL /_models/3/_level == 1\n";

e2e::RunResult RunWithAds(const std::string& script, const std::string& ads, const char* tag) {
    e2e::TempDir dir(tag);
    e2e::WriteFile(dir.path / "script.txt", script);
    const bool render = e2e::ShotsWanted();
    return e2e::RunBinary(std::string("--headless ") + (render ? "--render " : "") + "--seed 7 --ads " + ads +
                          " --save-dir " + (dir.path / "save").string() + " --script " +
                          (dir.path / "script.txt").string());
}

TEST(AdRewardPopups, AWatchedAdBuysFoodAndTheFreeMergeMergesTheBoard) {
    const std::string script = std::string(kFourItems) +
                               // The plus beside the credits opens the shop; the watched video pays 20.
                               "tap btnBuyFood\nwait 0.6\n" + e2e::ShotLine("food-shop") +
                               "tap btnWatchAds\nwait 3.2\n"
                               "tap btnClose\nwait 0.6\n" +
                               e2e::ShotLine("food-shop-counting") +
                               "wait 1\n"
                               "expect KLO_MVC_CURRENCYMODEL /_foodCreate == 76\n"
                               "tap btnClose\nwait 0.5\n"
                               // The first merge is free: four level-1 items become one of level 3.
                               "tap btnAutoMerge\nwait 0.6\n" +
                               e2e::ShotLine("auto-merge") +
                               "tap btnWatchFree\nwait 0.5\n" + e2e::ShotLine("auto-merge-running") +
                               "wait 2.5\n"
                               "expect KLO_MVC_USERMODEL /_isGetFreeAutoMerge == true\n"
                               "expect KLO_MVC_FOODLISTMODEL /_models/0/_level == 3\n"
                               "expect KLO_MVC_FOODLISTMODEL /_models/1 == null\n"
                               // Once the five minutes are over, a watched ad starts the next run.
                               "tap btnClose\nwait 0.5\n"
                               "clock +301\n"
                               "tap btnCreateFood\nwait 0.3\n"
                               "tap btnCreateFood\nwait 0.8\n"
                               "expect KLO_MVC_FOODLISTMODEL /_models/2/_level == 1\n"
                               "tap btnAutoMerge\nwait 0.6\n"
                               "tap btnWatchAds\nwait 3.2\n"
                               "tap btnClose\nwait 1.5\n"
                               "expect KLO_MVC_FOODLISTMODEL /_models/1/_level == 2\n"
                               "expect KLO_MVC_FOODLISTMODEL /_models/2 == null\n"
                               // Two watched ads, each counted for the quests.
                               "state\n";
    auto r = RunWithAds(script, "ready", "zorvale-adreward-ready");
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

TEST(AdRewardPopups, WithoutAdsOrWithAdsThatNeverConfirmNothingIsPaid) {
    struct Case {
        const char* mode;
        // What playing the video takes: nothing to play without ads, a watched but unconfirmed one with fail.
        const char* watch;
    };
    const Case cases[] = {
        {"none", "wait 3.2\n"},
        {"fail", "wait 3.2\ntap btnClose\nwait 0.5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string script = std::string(kFourItems) +
                                   "tap btnBuyFood\nwait 0.6\n"
                                   "tap btnWatchAds\n" +
                                   c.watch +
                                   "wait 1.5\n"
                                   "expect KLO_MVC_CURRENCYMODEL /_foodCreate == 56\n"
                                   "tap btnClose\nwait 0.5\n"
                                   // The free merge needs no ad; the paid one after it starts nothing.
                                   "tap btnAutoMerge\nwait 0.6\n"
                                   "tap btnWatchFree\nwait 3\n"
                                   "expect KLO_MVC_FOODLISTMODEL /_models/1 == null\n"
                                   "clock +301\n"
                                   "tap btnClose\nwait 0.5\n"
                                   "tap btnCreateFood\nwait 0.3\n"
                                   "tap btnCreateFood\nwait 0.8\n"
                                   "tap btnAutoMerge\nwait 0.6\n"
                                   "tap btnWatchAds\n" +
                                   c.watch +
                                   "wait 1.5\n"
                                   "expect KLO_MVC_FOODLISTMODEL /_models/2/_level == 1\n"
                                   "expect KLO_MVC_CURRENCYMODEL /_foodCreate == 54\n";
        auto r = RunWithAds(script, c.mode, "zorvale-adreward-noads");
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
}

}  // namespace
