// The guided first session through the binary's automation interface, only by taps and drags: each
// step of the guide is done the way the hand shows it (the first fight by tapping the guide's own mark),
// the record's guide field follows, and a restart in the middle resumes where the player was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/BinaryRun.h"

namespace {

TEST(GuideSession, ANewPlayerFollowsTheHandFromTheFirstPurchaseToTheFirstWin) {
    e2e::TempDir dir("zorvale-guide-session");
    const std::string script =
        "wait 2\n"
        "tap card@Pet1\n"
        "wait 0.3\n"
        "tap btnConfirm\n"
        "wait 1.5\n" +
        e2e::ShotLine("guide-buy") +
        "expect KLO_MVC_USERMODEL /_guideStep == 1\n"
        "tap btnCreateFood\nwait 0.4\n"
        "expect KLO_MVC_USERMODEL /_guideStep == 2\n"
        // A restart in the middle: the next start resumes at the merge.
        "restart\n"
        "wait 2\n"
        "expect KLO_MVC_USERMODEL /_guideStep == 2\n"
        "tap btnCreateFood\nwait 0.6\n"
        "drag food@1 food@0 0.3\n"
        "wait 0.8\n"
        "expect KLO_MVC_USERMODEL /_guideStep == 3\n"
        "drag food@0 hpSlot 0.3\n"
        "wait 2.5\n"
        "expect KLO_MVC_USERMODEL /_guideStep == 4\n"
        "tap btnBattle\n"
        "wait 1.2\n" +
        e2e::ShotLine("guide-stage") +
        "expect KLO_MVC_USERMODEL /_guideStep == 5\n"
        "tap stage@1\n"
        "wait 3\n"
        "wait-for btnRollDice 5\n" +
        e2e::ShotLine("guide-battle") +
        "expect KLO_MVC_USERMODEL /_guideStep == 6\n"
        // The first fight, by what the hand shows only, until the chest of the won stage opens.
        "until btnConfirm 2000\n"
        "  tap-if guideTap\n"
        "  wait 0.1\n"
        "end\n"
        "expect KLO_MVC_USERMODEL /_guideStep == 8\n"
        "expect KLO_MVC_QUESTLISTMODEL /_models/1/_counter == 1\n";
    e2e::WriteFile(dir.path / "session.txt", script);
    const bool render = e2e::ShotsWanted();
    auto r = e2e::RunBinary(std::string("--headless ") + (render ? "--render " : "") + "--seed 11 --save-dir " +
                            (dir.path / "save").string() + " --script " + (dir.path / "session.txt").string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
