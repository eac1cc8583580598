// The kill-after-commit test aid: which texts arm it, and that the process dies right after the named
// commit with that state committed, not before and not at another one.
#include "app/KillAtCommit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

using zorvaleapp::KillAtCommit;

namespace {

TEST(KillAtCommit, OnlyAWholeNumberOfAtLeastOneArmsIt) {
    struct Case {
        const char* text;
        std::optional<int> armed;
        bool logged;
    };
    const Case cases[] = {{nullptr, std::nullopt, false}, {"", std::nullopt, false}, {"1", 1, false},
                          {"37", 37, false},              {"0", std::nullopt, true}, {"-3", std::nullopt, true},
                          {"5x", std::nullopt, true},     {"x", std::nullopt, true}, {" 4", std::nullopt, true},
                          {"99999999999", std::nullopt, true}};
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(KillAtCommit::Parse(c.text), c.armed) << (c.text ? c.text : "(unset)");
        EXPECT_EQ(log.ContainsError(KillAtCommit::kVariable), c.logged) << (c.text ? c.text : "(unset)");
    }
}

// Commits `count` changed values one by one, as a game does one action after another.
void Commit(engine::PreferenceStore& store, int count) {
    for (int i = 0; i < count; ++i) {
        store.SetString("key", std::to_string(store.CommitCount() + 1));
        store.Save();
    }
}

TEST(KillAtCommitDeathTest, DiesRightAfterTheNamedCommitAndNotBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto store = engine::PreferenceStore::InMemory();
            bool heardBefore = false;
            store->onCommitted = [&heardBefore](const engine::PreferenceStore&) { heardBefore = true; };
            KillAtCommit::Install(*store, 3);
            Commit(*store, 2);
            // A save with nothing changed is no commit and must not count towards the kill.
            store->Save();
            if (store->CommitCount() != 2 || !heardBefore) std::exit(3);
            Commit(*store, 1);
            std::exit(0);  // not reached when the aid works
        },
        ::testing::KilledBySignal(SIGKILL), "killed after commit 3");
}

TEST(KillAtCommit, AStoreThatNeverReachesTheCommitRunsOn) {
    auto store = engine::PreferenceStore::InMemory();
    int heard = 0;
    store->onCommitted = [&heard](const engine::PreferenceStore&) { ++heard; };
    KillAtCommit::Install(*store, 10);
    Commit(*store, 9);
    EXPECT_EQ(store->CommitCount(), 9);
    EXPECT_EQ(heard, 9) << "the listener set before the aid still hears every commit";
}

}  // namespace
