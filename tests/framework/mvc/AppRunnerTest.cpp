// The runner makes the application once in its creation hook, after OnInit has finished, and forwards ticks.
#include "framework/mvc/AppRunner.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/Singleton.h"
#include "tests/framework/mvc/TestApp.h"

namespace KLOFramework::MVC {
namespace {

using mvctest::TestApp;

// Runs an AppRunner inside an engine and follows its application from creation to removal.
// AddComponent runs the runner's Awake before it returns, so the application can be used right
// afterwards. Engine ticks then reach the application both as method calls, counted by TestApp,
// and as events on its eventManager, counted by the listeners. The application is also registered
// as Singleton<TestApp> while its runner lives, so the tests share that global state.
class TestRunner : public AppRunner<TestApp> {
protected:
    std::unique_ptr<TestApp> CreateApp() override { return mvctest::MakeApp(); }
};

TEST(AppRunnerTest, OnInitHasFinishedBeforeTheRunnerHoldsTheApplication) {
    engine::Engine e;
    engine::GameObject* go = e.CreateGameObject("runner");
    TestRunner* runner = nullptr;
    // Starts as true so that the check below also fails if the OnInit hook never runs.
    bool runnerHeldAppDuringInit = true;
    int updateEvents = 0;
    // The hook must be in place before AddComponent, because OnInit runs inside that call.
    TestApp::nextOnInit = [&](TestApp& app) {
        runnerHeldAppDuringInit = runner && runner->app != nullptr;
        app.eventManager.Listen(AppBase::UpdateEvent, EventManager::EventListener([&](const EventBase& ev) {
                                    ++updateEvents;
                                    EXPECT_EQ(ev.sender(), static_cast<const AppBase*>(&app));
                                }));
    };
    // The builder is the only place the runner pointer can be taken before Awake runs.
    runner = go->AddComponent<TestRunner>();
    ASSERT_NE(runner->app, nullptr);
    EXPECT_FALSE(runnerHeldAppDuringInit);
    EXPECT_EQ(Singleton<TestApp>::instance(), runner->app.get());
    // A second run of OnInit on this application would have added a second listener.
    EXPECT_EQ(runner->app->eventManager.ListenerCount(AppBase::UpdateEvent), 1u);
    EXPECT_TRUE(go->IsPersistent());

    e.Tick(1.f / 60.f);
    auto* app = static_cast<TestApp*>(runner->app.get());
    EXPECT_EQ(updateEvents, 1);
    EXPECT_EQ(app->updates, 1);
    e.Tick(1.f / 60.f);
    EXPECT_EQ(updateEvents, 2);
    EXPECT_EQ(app->updates, 2);
}

TEST(AppRunnerTest, FixedStepsDispatchTheFixedUpdateRecord) {
    engine::Engine e;
    auto* runner = e.CreateGameObject("runner")->AddComponent<TestRunner>();
    int fixedEvents = 0;
    runner->app->eventManager.Listen(AppBase::FixedUpdateEvent,
                                     EventManager::EventListener([&](const EventBase&) { ++fixedEvents; }));
    auto* app = static_cast<TestApp*>(runner->app.get());
    // Three fixed steps of 0.02 s fit in 0.06 s of frames.
    for (int i = 0; i < 6; ++i) e.Tick(0.01f);
    EXPECT_EQ(fixedEvents, 3);
    EXPECT_EQ(app->fixedUpdates, 3);
    // Updates follow the frames and fixed steps follow the elapsed time, so the same six ticks
    // give 6 of one and 3 of the other.
    EXPECT_EQ(app->updates, 6);
}

TEST(AppRunnerTest, TheRegisteredApplicationLeavesWithTheRunner) {
    {
        // The engine ends with this scope and takes the runner and its application along, so the
        // check after it sees the state left behind.
        engine::Engine e;
        e.CreateGameObject("runner")->AddComponent<TestRunner>();
        EXPECT_NE(Singleton<TestApp>::instance(), nullptr);
    }
    EXPECT_EQ(Singleton<TestApp>::instance(), nullptr);
}

}  // namespace
}  // namespace KLOFramework::MVC
