// The multicast list outside the bus: several arguments, removal, and what listeners may do during a
// dispatch (change the list, destroy other subscribers, destroy the invoker).
#include "framework/mvc/EventInvoker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace KLOFramework::MVC {
namespace {

using ::testing::ElementsAre;

// Checks how EventInvoker keeps its listeners and walks through them in the order they were added.
// The main concern is what happens when a listener changes things during Invoke: a changed list
// ends the walk and logs an error with the name given to the constructor, while a listener whose
// object is gone is just passed over. The listeners write to a journal or a counter, which shows
// who was called and in what order. A LogCapture made just before Invoke shows whether the walk
// was reported as broken off.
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
    // Kept in a variable because the list finds a listener by comparing callbacks, and a new
    // callback made from the same lambda would not be equal to this one.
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
        // The list is emptied while the walk is still at its first entry, so "second" is not
        // called although it was registered when the dispatch began.
        onRoundStart.RemoveAllListeners();
    });
    onRoundStart.AddListener([&] { journal.push_back("second"); });
    engine::LogCapture capture;
    onRoundStart.Invoke();
    EXPECT_THAT(journal, ElementsAre("first"));
    EXPECT_TRUE(capture.ContainsError("BattleController.onRoundStart"));
    EXPECT_TRUE(onRoundStart.IsEmpty());
}

TEST(EventInvokerTest, ListenerAddingAnotherEndsTheWalkAndTheNewOneRunsFromTheNextDispatch) {
    EventInvoker<> onShowRewardVideo("AdsManager.onShowRewardVideo");
    std::vector<std::string> journal;
    bool added = false;
    onShowRewardVideo.AddListener([&] {
        journal.push_back("first");
        // Without this flag the second dispatch would change the list again and also end after
        // "first".
        if (added) return;
        added = true;
        onShowRewardVideo.AddListener([&] { journal.push_back("added"); });
    });
    onShowRewardVideo.AddListener([&] { journal.push_back("second"); });
    engine::LogCapture capture;
    onShowRewardVideo.Invoke();
    EXPECT_THAT(journal, ElementsAre("first"));
    EXPECT_TRUE(capture.ContainsError("AdsManager.onShowRewardVideo"));
    journal.clear();
    onShowRewardVideo.Invoke();
    // The new listener went to the end of the list, and the broken walk did not remove "second",
    // so all three now run in order.
    EXPECT_THAT(journal, ElementsAre("first", "second", "added"));
}

// A member listener of a component, which unregisters itself in its destroy hook only when told to.
class Watcher : public engine::Component {
public:
    // Both pointers must be set before the first dispatch, because Hear and the destroy hook use
    // them unchecked.
    EventInvoker<>* event = nullptr;
    std::vector<std::string>* journal = nullptr;
    bool unsubscribes = false;
    void Hear() { journal->push_back("watcher"); }

protected:
    void OnDestroy() override {
        // A new callback from the same object and method equals the registered one, so the
        // component need not keep the original.
        if (unsubscribes) event->RemoveListener(EventInvoker<>::Callback(this, &Watcher::Hear));
    }
};

// A listener destroys a component whose member listener comes later in the same walk.
TEST(EventInvokerTest, ADestroyedMemberListenerIsSkippedAndItsUnsubscribingEndsTheWalk) {
    struct Case {
        bool unsubscribes;
        std::vector<std::string> expected;
        bool logged;
    };
    const Case cases[] = {
        // Still listed: its delegate sees the object is gone and does not call it.
        {false, {"kill", "after"}, false},
        // Its destroy hook changed the list, which ends the walk like any change.
        {true, {"kill"}, true},
    };
    for (const Case& c : cases) {
        engine::Engine e;
        EventInvoker<> onStageOver("BattleController.onStageOver");
        std::vector<std::string> journal;
        engine::GameObject* go = e.CreateGameObject("watcher");
        auto* watcher = go->AddComponent<Watcher>();
        watcher->event = &onStageOver;
        watcher->journal = &journal;
        watcher->unsubscribes = c.unsubscribes;
        onStageOver.AddListener([&] {
            journal.push_back("kill");
            // The destroy hook runs within this call, so any unsubscribing happens while Invoke is
            // still at this listener.
            e.DestroyImmediate(go);
        });
        // Added between the other two, so that its object is already destroyed when the walk gets
        // to it, and "after" shows whether the walk went on.
        onStageOver.AddListener(EventInvoker<>::Callback(watcher, &Watcher::Hear));
        onStageOver.AddListener([&] { journal.push_back("after"); });
        engine::LogCapture capture;
        onStageOver.Invoke();
        EXPECT_EQ(journal, c.expected) << "unsubscribes " << c.unsubscribes;
        EXPECT_EQ(capture.ContainsError("BattleController.onStageOver"), c.logged) << "unsubscribes " << c.unsubscribes;
    }
}

TEST(EventInvokerTest, InvokerDestroyedByItsOwnListenerEndsTheWalk) {
    auto owner = std::make_unique<EventInvoker<int>>("TouchEvent");
    int calls = 0;
    owner->AddListener([&](int) {
        // Counted before the reset, which destroys the invoker that holds this listener; nothing
        // captured is used after that.
        ++calls;
        owner.reset();
    });
    owner->AddListener([&](int) { ++calls; });
    engine::LogCapture capture;
    owner->Invoke(1);
    EXPECT_EQ(owner, nullptr);
    // The second listener went with the invoker and is not called.
    EXPECT_EQ(calls, 1);
    // Unlike a changed list, the end of the invoker itself stops the walk without an error.
    EXPECT_TRUE(capture.Errors().empty());
}

}  // namespace
}  // namespace KLOFramework::MVC
