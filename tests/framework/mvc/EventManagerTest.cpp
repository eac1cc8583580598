// The bus: order, duplicates, removal by identity, shared entries for equal uIds, and lists that change
// while they are being dispatched.
#include "framework/mvc/EventManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/mvc/DataChangedEvent.h"

namespace KLOFramework::MVC {
namespace {

using ::testing::ElementsAre;

// Drives a bus through Listen, UnListen, Dispatch and Clear and checks which callbacks run, how
// often and in what order. Each test starts with a bus of its own, so no registration carries
// over; what a test shares is a journal or a counter that its callbacks write and its expectations
// read. Listeners are either an object with a member function or a lambda, and the two are found
// again by UnListen in different ways. The last tests change the bus from inside a callback, where
// the outcome depends on whether the list being walked is touched.
const EventTypeBase kTypeA("Test.A");
const EventTypeBase kTypeB("Test.B");

// The address of a Recorder is part of what UnListen compares, so two recorders with the same
// method count as different listeners. It must stay in place while it is registered.
struct Recorder {
    // Borrowed, not owned. Recorders of one test share it, which is what makes the order between
    // them visible.
    std::vector<std::string>* journal;
    std::string tag;
    void OnEvent(const EventBase&) { journal->push_back(tag); }
};

TEST(EventManagerTest, CallsInRegistrationOrderAndADuplicateTwice) {
    EventManager bus;
    std::vector<std::string> journal;
    Recorder a{&journal, "a"}, b{&journal, "b"};
    bus.Listen(kTypeA, {&a, &Recorder::OnEvent});
    bus.Listen(kTypeA, {&b, &Recorder::OnEvent});
    bus.Listen(kTypeA, {&a, &Recorder::OnEvent});
    bus.Dispatch(kTypeA, nullptr);
    EXPECT_THAT(journal, ElementsAre("a", "b", "a"));

    // One unlisten takes out the first equal entry only.
    journal.clear();
    // The list a, b, a loses its first entry and leaves b, a. Had the last equal entry gone
    // instead, the journal would read a, b.
    bus.UnListen(kTypeA, {&a, &Recorder::OnEvent});
    bus.Dispatch(kTypeA, nullptr);
    EXPECT_THAT(journal, ElementsAre("b", "a"));
}

TEST(EventManagerTest, UnlistenFindsTheSameObjectAndMethodOnly) {
    EventManager bus;
    std::vector<std::string> journal;
    Recorder a{&journal, "a"}, b{&journal, "b"};
    bus.Listen(kTypeA, {&a, &Recorder::OnEvent});
    bus.UnListen(kTypeA, {&b, &Recorder::OnEvent});  // same method, other object
    bus.UnListen(kTypeB, {&a, &Recorder::OnEvent});  // other type
    // A type with no list at all must be accepted here without any effect.
    bus.UnListen(EventTypeBase("Never.Listened"), {&a, &Recorder::OnEvent});
    bus.Dispatch(kTypeA, nullptr);
    EXPECT_THAT(journal, ElementsAre("a"));

    // A lambda is found through a copy of the delegate it was registered with, never through a twin.
    int calls = 0;
    // Held in a variable because a copy of this very delegate is the only handle by which the
    // lambda can be unlistened.
    EventManager::EventListener counting([&](const EventBase&) { ++calls; });
    bus.Listen(kTypeB, counting);
    // The body is the same but the closure is another one, so nothing is removed and the dispatch
    // below still counts 1.
    bus.UnListen(kTypeB, EventManager::EventListener([&](const EventBase&) { ++calls; }));
    bus.Dispatch(kTypeB, nullptr);
    EXPECT_EQ(calls, 1);
    bus.UnListen(kTypeB, counting);
    bus.Dispatch(kTypeB, nullptr);
    EXPECT_EQ(calls, 1);
}

TEST(EventManagerTest, RecordReachesListenersAsDispatched) {
    EventManager bus;
    int sender = 0;
    const void* seenSender = nullptr;
    std::string seenName;
    bus.Listen(kTypeA, EventManager::EventListener([&](const EventBase& e) {
                   seenSender = e.sender();
                   // The cast succeeds only if the bus passes the event on by reference; a copy
                   // made as EventBase would lose the data name.
                   if (auto* changed = dynamic_cast<const DataChangedEvent*>(&e)) seenName = changed->dataName();
               }));
    bus.Dispatch(DataChangedEvent(kTypeA, &sender, "Level"));
    EXPECT_EQ(seenSender, &sender);
    EXPECT_EQ(seenName, "Level");
}

TEST(EventManagerTest, EqualUIdsShareOneList) {
    // Two different names whose digests start with the same four bytes.
    EventTypeBase first("Collide.47722"), second("Collide.70040");
    // Precondition for the rest: without equal uIds the listener of the first type would rightly
    // stay silent for the second.
    ASSERT_EQ(first.uId(), second.uId());
    ASSERT_NE(first.name(), second.name());
    EventManager bus;
    int calls = 0;
    bus.Listen(first, EventManager::EventListener([&](const EventBase&) { ++calls; }));
    bus.Dispatch(second, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bus.InvokerCount(), 1u);
    EXPECT_EQ(bus.ListenerCount(second), 1u);
}

TEST(EventManagerTest, UnknownTypesAreIgnoredAndListsStayUntilClear) {
    EventManager bus;
    bus.Dispatch(kTypeA, nullptr);
    // Dispatching must not create an entry for a type nobody has listened to.
    EXPECT_EQ(bus.InvokerCount(), 0u);

    std::vector<std::string> journal;
    Recorder a{&journal, "a"};
    bus.Listen(kTypeA, {&a, &Recorder::OnEvent});
    bus.UnListen(kTypeA, {&a, &Recorder::OnEvent});
    // Removing the last listener empties the list but keeps its entry; only Clear takes the entry
    // away.
    EXPECT_TRUE(bus.HasInvoker(kTypeA));
    EXPECT_EQ(bus.ListenerCount(kTypeA), 0u);

    bus.Listen(kTypeA, {&a, &Recorder::OnEvent});
    bus.Clear();
    EXPECT_FALSE(bus.HasInvoker(kTypeA));
    bus.Dispatch(kTypeA, nullptr);
    EXPECT_TRUE(journal.empty());
}

// A listener that changes the list of the type being dispatched ends the walk after itself and the
// error names the type; the change itself stands.
TEST(EventManagerTest, ListChangedDuringItsDispatchStopsAfterTheCurrentListener) {
    struct Case {
        const char* what;
        int changingListener;  // 0-based position of the listener that changes the list
        bool adds;             // adds a listener, or removes itself
        std::vector<std::string> firstDispatch;
        std::vector<std::string> secondDispatch;
    };
    const std::vector<Case> cases = {
        {"first removes itself", 0, false, {"0"}, {"1", "2"}},
        {"middle removes itself", 1, false, {"0", "1"}, {"0", "2"}},
        {"last removes itself", 2, false, {"0", "1", "2"}, {"0", "1"}},
        {"first adds one", 0, true, {"0"}, {"0", "1", "2", "new", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EventManager bus;
        std::vector<std::string> journal;
        std::vector<EventManager::EventListener> listeners;
        bool changed = false;
        EventManager::EventListener added([&](const EventBase&) { journal.push_back("new"); });
        for (int i = 0; i < 3; ++i) {
            // The index is copied because the loop variable is gone when the callback runs. The
            // rest is captured by reference and lives until the end of the case.
            listeners.emplace_back([&, i](const EventBase&) {
                journal.push_back(std::to_string(i));
                // The flag limits the change to one walk, so a removal case can show an
                // undisturbed second dispatch.
                if (i != c.changingListener || changed) return;
                changed = true;
                if (c.adds) bus.Listen(kTypeA, added);
                else bus.UnListen(kTypeA, listeners[static_cast<size_t>(i)]);
            });
        }
        for (auto& l : listeners) bus.Listen(kTypeA, l);

        engine::LogCapture capture;
        bus.Dispatch(kTypeA, nullptr);
        // With the middle listener removing itself, 0 and 1 run and the walk ends before 2. The
        // next walk goes over 0 and 2.
        EXPECT_EQ(journal, c.firstDispatch);
        EXPECT_EQ(capture.Errors().size(), 1u);
        EXPECT_TRUE(capture.ContainsError("Test.A"));

        journal.clear();
        capture.Clear();
        if (c.adds) changed = false;  // the first listener adds once more on the second walk
        bus.Dispatch(kTypeA, nullptr);
        if (c.adds) {
            // The first listener changes the list again, so this walk also ends right after it and
            // the added listeners are not reached.
            EXPECT_THAT(journal, ElementsAre("0"));
        } else {
            EXPECT_EQ(journal, c.secondDispatch);
            EXPECT_TRUE(capture.Errors().empty());
        }
    }
}

TEST(EventManagerTest, OtherTypesMayChangeDuringADispatch) {
    EventManager bus;
    std::vector<std::string> journal;
    Recorder b{&journal, "b"};
    bus.Listen(kTypeA, EventManager::EventListener([&](const EventBase&) {
                   journal.push_back("a1");
                   bus.Listen(kTypeB, {&b, &Recorder::OnEvent});
                   // The inner walk runs to its end before the outer one goes on, hence b between
                   // a1 and a2.
                   bus.Dispatch(kTypeB, nullptr);
               }));
    bus.Listen(kTypeA, EventManager::EventListener([&](const EventBase&) { journal.push_back("a2"); }));
    engine::LogCapture capture;
    bus.Dispatch(kTypeA, nullptr);
    EXPECT_THAT(journal, ElementsAre("a1", "b", "a2"));
    // Only a change to the list being walked counts as an error, not a new entry for another type.
    EXPECT_TRUE(capture.Errors().empty());
}

TEST(EventManagerTest, ClearingTheBusDuringADispatchIsSafe) {
    EventManager bus;
    int after = 0;
    // Unlike a single UnListen, Clear does not cut the walk short: the second listener still runs
    // once, so the list has to outlive its removal from the bus.
    bus.Listen(kTypeA, EventManager::EventListener([&](const EventBase&) { bus.Clear(); }));
    bus.Listen(kTypeA, EventManager::EventListener([&](const EventBase&) { ++after; }));
    bus.Dispatch(kTypeA, nullptr);
    EXPECT_FALSE(bus.HasInvoker(kTypeA));
    bus.Dispatch(kTypeA, nullptr);
    // The walk in progress finishes over the list it started with.
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace KLOFramework::MVC
