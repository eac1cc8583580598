// A first session played through the binary's automation interface, only by taps and drags:
// choose a pet, buy five foods, merge two, feed one to HP, restart, and read the records back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/BinaryRun.h"

namespace {

TEST(FirstSession, ChooseBuyMergeFeedAndRestartKeepTheRecords) {
    e2e::TempDir dir("zorvale-first-session");
    const std::string script =
        "wait 2\n" + e2e::ShotLine("01-pet-choice") +
        "tap card@Pet1\n"
        "wait 0.3\n"
        "tap btnConfirm\n"
        "wait 1.5\n"
        "expect KLO_MVC_PETLISTMODEL /_models/0/_petId == \"Pet1\"\n"
        "tap btnCreateFood\nwait 0.4\n"
        "tap btnCreateFood\nwait 0.4\n"
        "tap btnCreateFood\nwait 0.4\n"
        "tap btnCreateFood\nwait 0.4\n"
        "tap btnCreateFood\nwait 0.6\n" +
        e2e::ShotLine("02-board") +
        "expect KLO_MVC_CURRENCYMODEL /_foodCreate == 55\n"
        "expect KLO_MVC_FOODLISTMODEL /_models/4/_slotId == 4\n"
        // Two level-1 items merge into one of level 2 on the slot they were dropped on.
        "drag food@0 food@1 0.3\n"
        "wait 0.8\n"
        "expect KLO_MVC_FOODLISTMODEL /_models/3/_slotId == 4\n"
        "expect KLO_MVC_FOODLISTMODEL /_models/4 == null\n"
        // Feeding: the item flies to the pet and is eaten 1.5 s later.
        "drag food@2 hpSlot 0.3\n"
        "wait 2.5\n"
        "expect KLO_MVC_PETLISTMODEL /_models/0/_expHp == 10\n"
        "expect KLO_MVC_QUESTLISTMODEL /_models/0/_counter == 1\n"
        "restart\n"
        "wait 2\n" +
        e2e::ShotLine("03-after-restart") +
        "expect KLO_MVC_CURRENCYMODEL /_foodCreate == 55\n"
        "expect KLO_MVC_FOODLISTMODEL /_models/2/_slotId == 4\n"
        "expect KLO_MVC_FOODLISTMODEL /_models/3 == null\n"
        "expect KLO_MVC_PETLISTMODEL /_models/0/_expHp == 10\n"
        "expect KLO_MVC_QUESTLISTMODEL /_models/0/_counter == 1\n"
        "state\n";
    e2e::WriteFile(dir.path / "session.txt", script);
    const bool render = e2e::ShotsWanted();
    auto r = e2e::RunBinary(std::string("--headless ") + (render ? "--render " : "") + "--seed 11 --save-dir " +
                            (dir.path / "save").string() + " --script " + (dir.path / "session.txt").string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
