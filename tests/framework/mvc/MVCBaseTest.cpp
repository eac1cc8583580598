// Components listen through the application's bus and lose exactly their own registrations when destroyed.
#include "framework/mvc/MVCBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/mvc/DataChangedEvent.h"
#include "tests/framework/mvc/TestApp.h"

namespace KLOFramework::MVC {
namespace {

using ::testing::ElementsAre;
using mvctest::TestApp;

// Checks how components register on the application's bus and how those registrations end. The
// fixture holds an engine, an application that owns the bus, and a journal; controllers are made
// on game objects of their own and write tagged entries when a dispatched change reaches them.
// Filtering by data name is tested first, then the ways a component or the application can go
// away: destroyed normally, destroyed in the middle of a dispatch, application gone first, and
// component freed without its hook.
const EventTypeBase kPetChanged("PetModel.dataChanged");

class Controller : public MVCBase<TestApp> {
public:
    // Null until set from outside, and the callbacks use it unchecked, so it must be set before
    // the first dispatch that reaches this controller.
    std::vector<std::string>* journal = nullptr;
    std::string tag;

    using MVCBase<TestApp>::Listen;
    using MVCBase<TestApp>::ListenDataChanged;

    void OnPet(const EventBase&) { journal->push_back(tag + ".event"); }
    // The suffix differs from that of OnPet, so the journal shows which of a controller's two
    // registrations was called.
    void OnLevel(const DataChangedEvent& e) { journal->push_back(tag + ".Level:" + e.dataName()); }
};

class MVCBaseTest : public ::testing::Test {
protected:
    Controller* MakeController(const std::string& tag) {
        auto* c = e.CreateGameObject(tag)->AddComponent<Controller>();
        c->journal = &journal;
        c->tag = tag;
        return c;
    }
    void DispatchChange(const std::string& name) { bus().Dispatch(DataChangedEvent(kPetChanged, nullptr, name)); }
    EventManager& bus() { return app->eventManager; }

    // Members go in reverse order: the journal, then the application with its bus, then the
    // engine. Components can therefore outlive the bus they registered on.
    engine::Engine e;
    std::unique_ptr<TestApp> app = mvctest::MakeApp();
    std::vector<std::string> journal;
};

TEST_F(MVCBaseTest, TypedAppIsTheRegisteredApplication) {
    Controller* c = MakeController("c");
    EXPECT_EQ(c->app(), app.get());
    EXPECT_EQ(static_cast<MVCBase<>*>(c)->app(), static_cast<AppBase*>(app.get()));
}

TEST_F(MVCBaseTest, ListenDataChangedHearsOnlyItsOwnName) {
    Controller* c = MakeController("c");
    c->ListenDataChanged(kPetChanged, "Level", {c, &Controller::OnLevel});
    DispatchChange("");
    DispatchChange("Pieces");
    DispatchChange("level");  // names compare case-sensitively
    // It carries no data name, so the filter has to skip it instead of treating it as a change.
    bus().Dispatch(kPetChanged, nullptr);  // a plain event of the same type
    EXPECT_TRUE(journal.empty());
    DispatchChange("Level");
    EXPECT_THAT(journal, ElementsAre("c.Level:Level"));
}

TEST_F(MVCBaseTest, EmptyNameHearsOnlyReloads) {
    Controller* c = MakeController("c");
    // The empty name is matched exactly like any other; it is no wildcard for all changes.
    c->ListenDataChanged(kPetChanged, "", {c, &Controller::OnLevel});
    DispatchChange("Level");
    EXPECT_TRUE(journal.empty());
    DispatchChange("");
    EXPECT_THAT(journal, ElementsAre("c.Level:"));
}

TEST_F(MVCBaseTest, DestroyRemovesExactlyTheComponentsOwnRegistrations) {
    Controller* a = MakeController("a");
    Controller* b = MakeController("b");
    a->Listen(kPetChanged, {a, &Controller::OnPet});
    a->ListenDataChanged(kPetChanged, "Level", {a, &Controller::OnLevel});
    // A registration under a second type, so that the removal has to cover more than one list.
    a->Listen(AppBase::UpdateEvent, {a, &Controller::OnPet});
    b->Listen(kPetChanged, {b, &Controller::OnPet});
    b->ListenDataChanged(kPetChanged, "Level", {b, &Controller::OnLevel});
    EXPECT_EQ(bus().ListenerCount(kPetChanged), 4u);

    e.Destroy(&a->gameObject());
    // The counts are taken after one frame has run; of the four entries under the pet type, the
    // two of b remain.
    e.Tick(1.f / 60.f);
    EXPECT_EQ(bus().ListenerCount(kPetChanged), 2u);
    EXPECT_EQ(bus().ListenerCount(AppBase::UpdateEvent), 0u);
    DispatchChange("Level");
    EXPECT_THAT(journal, ElementsAre("b.event", "b.Level:Level"));
}

TEST_F(MVCBaseTest, ComponentDestroyedDuringADispatchOfItsTypeIsNotCalled) {
    Controller* killer = MakeController("killer");
    Controller* victim = MakeController("victim");
    killer->Listen(kPetChanged, EventManager::EventListener([&](const EventBase&) {
                       journal.push_back("killer");
                       // Destroying the victim unlistens it from the list being walked. That ends
                       // the walk after the killer, so the method of the destroyed component is
                       // not reached.
                       e.DestroyImmediate(&victim->gameObject());
                   }));
    // Registered after the killer, so its turn is still to come when it is destroyed.
    victim->Listen(kPetChanged, {victim, &Controller::OnPet});
    engine::LogCapture capture;
    DispatchChange("Level");
    EXPECT_THAT(journal, ElementsAre("killer"));
    EXPECT_TRUE(capture.ContainsError("PetModel.dataChanged"));
    EXPECT_EQ(bus().ListenerCount(kPetChanged), 1u);
}

TEST_F(MVCBaseTest, ListeningWithoutAnApplicationLogsAndRegistersNothing) {
    Controller* c = MakeController("c");
    app.reset();
    engine::LogCapture capture;
    c->Listen(kPetChanged, {c, &Controller::OnPet});
    EXPECT_EQ(capture.Errors().size(), 1u);
    // Nothing is remembered on the component either, so its destruction has no registration to
    // take back.
    EXPECT_TRUE(c->listeners().empty());
    // Destroying it later is harmless too.
    e.DestroyImmediate(&c->gameObject());
}

TEST_F(MVCBaseTest, RegistrationsOfAComponentFreedWithoutItsDestroyHookAreNeverCalled) {
    int calls = 0;
    {
        engine::Engine scene;  // torn down without hooks, as at process end
        auto* c = scene.CreateGameObject("c")->AddComponent<Controller>();
        c->journal = &journal;
        // The tag is never set here, so a call adds 1. It also reads the component itself, so a
        // call after the scene is gone would touch freed memory.
        c->Listen(kPetChanged, EventManager::EventListener([&calls, c](const EventBase&) { calls += c->tag.empty(); }));
        c->ListenDataChanged(kPetChanged, "Level", {c, &Controller::OnLevel});
        DispatchChange("Level");
        EXPECT_EQ(calls, 1);
    }
    // The bus has outlived the component; neither the plain nor the filtered registration may run
    // again.
    DispatchChange("Level");
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(journal, ElementsAre(".Level:Level"));
}

}  // namespace
}  // namespace KLOFramework::MVC
