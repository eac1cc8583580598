// The multicast list outside the bus: several arguments, removal, and an invoker destroyed by its listener.
#include "framework/mvc/EventInvoker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace KLOFramework::MVC {
namespace {

using ::testing::ElementsAre;

TEST(EventInvokerTest, PassesEveryArgumentToEachListenerInOrder) {
    EventInvoker<bool, const std::string&> onStageOver("BattleController.onStageOver");
    std::vector<std::string> journal;
    onStageOver.AddListener([&](bool win, const std::string& stage) { journal.push_back("a" + stage + (win ? "+" : "-")); });
    onStageOver.AddListener([&](bool win, const std::string& stage) { journal.push_back("b" + stage + (win ? "+" : "-")); });
    onStageOver.Invoke(true, "7");
    EXPECT_THAT(journal, ElementsAre("a7+", "b7+"));
}

TEST(EventInvokerTest, RemoveListenerReportsWhetherItFoundOne) {
    EventInvoker<> onEat;
    int calls = 0;
    EventInvoker<>::Callback counting([&] { ++calls; });
    onEat.AddListener(counting);
    EXPECT_TRUE(onEat.Contains(counting));
    EXPECT_TRUE(onEat.RemoveListener(counting));
    EXPECT_FALSE(onEat.RemoveListener(counting));
    onEat.Invoke();
    EXPECT_EQ(calls, 0);
}

TEST(EventInvokerTest, ListenerRemovingAllStopsTheWalkAndNamesTheList) {
    EventInvoker<> onRoundStart("BattleController.onRoundStart");
    std::vector<std::string> journal;
    onRoundStart.AddListener([&] {
        journal.push_back("first");
        onRoundStart.RemoveAllListeners();
    });
    onRoundStart.AddListener([&] { journal.push_back("second"); });
    engine::LogCapture capture;
    onRoundStart.Invoke();
    EXPECT_THAT(journal, ElementsAre("first"));
    EXPECT_TRUE(capture.ContainsError("BattleController.onRoundStart"));
    EXPECT_TRUE(onRoundStart.IsEmpty());
}

TEST(EventInvokerTest, InvokerDestroyedByItsOwnListenerEndsTheWalk) {
    auto owner = std::make_unique<EventInvoker<int>>("TouchEvent");
    int calls = 0;
    owner->AddListener([&](int) {
        ++calls;
        owner.reset();
    });
    owner->AddListener([&](int) { ++calls; });
    engine::LogCapture capture;
    owner->Invoke(1);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(capture.Errors().empty());
}

}  // namespace
}  // namespace KLOFramework::MVC
