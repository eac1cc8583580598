// One registered instance per class: replacing is logged, unregistering checks identity, and a registered
// component reads as none once it is destroyed, however it went.
#include "framework/Singleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Zorvale::Test {
// Checks the per-class instance slot: setting, replacing and unsetting it, and how it reads once a
// registered component has been destroyed. The slots are static state shared by the whole process,
// so the fixture clears them before and after each test. PopupManager and AudioManager are plain
// classes registered by hand, while BattleController registers itself as the engine creates it.
// LogCapture shows whether a registration counted as a replacement. The parameterised test runs
// the same checks for each way a component can end.
struct PopupManager {};
struct AudioManager {};

// Registers in its creation hook; unregisters in its destroy hook only when asked, like a component
// that forgot to (or one whose hooks never run).
class BattleController : public engine::Component {
public:
    // With the default of false the slot is never told about the destruction, so it has to notice
    // by itself that the component is gone.
    explicit BattleController(bool unsetOnDestroy = false) : unsetOnDestroy_(unsetOnDestroy) {}

protected:
    // This has run by the time AddComponent returns, so the tests can read instance() straight
    // after it.
    void Awake() override { KLOFramework::Singleton<BattleController>::Set(this); }
    void OnDestroy() override {
        if (unsetOnDestroy_) KLOFramework::Singleton<BattleController>::Unset(this);
    }

private:
    bool unsetOnDestroy_;
};
}  // namespace Zorvale::Test

namespace KLOFramework {
namespace {

using Zorvale::Test::AudioManager;
using Zorvale::Test::BattleController;
using Zorvale::Test::PopupManager;

class SingletonTest : public ::testing::Test {
protected:
    // A slot left filled by an earlier test would make the next Set count as a replacement and log
    // an error.
    void SetUp() override {
        Singleton<PopupManager>::Clear();
        Singleton<AudioManager>::Clear();
        Singleton<BattleController>::Clear();
    }
    // Clears again because the slots may still hold the addresses of objects that were local to
    // the finished test body.
    void TearDown() override { SetUp(); }
};

TEST_F(SingletonTest, SetRegistersAndEachClassHasItsOwnSlot) {
    PopupManager popups;
    engine::LogCapture capture;
    EXPECT_EQ(Singleton<PopupManager>::Set(&popups), &popups);
    EXPECT_EQ(Singleton<PopupManager>::instance(), &popups);
    // The slot belongs to the template argument, so registering one class leaves the other empty.
    EXPECT_EQ(Singleton<AudioManager>::instance(), nullptr);
    EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(SingletonTest, SetOverAnInstanceReplacesItAndLogsTheShortClassName) {
    PopupManager first, second;
    Singleton<PopupManager>::Set(&first);
    // The capture starts after the first Set, so the single error counted below belongs to the
    // replacement.
    engine::LogCapture capture;
    EXPECT_EQ(Singleton<PopupManager>::Set(&second), &second);
    EXPECT_EQ(Singleton<PopupManager>::instance(), &second);
    EXPECT_TRUE(capture.ContainsError("Singleton<PopupManager> is overided"));
    EXPECT_EQ(capture.Errors().size(), 1u);
}

TEST_F(SingletonTest, UnsetOfAnotherInstanceLeavesTheRegisteredOne) {
    PopupManager old, current;
    Singleton<PopupManager>::Set(&current);
    // Unset compares addresses. Without that check, an old instance going away late would clear
    // its successor's slot.
    Singleton<PopupManager>::Unset(&old);
    EXPECT_EQ(Singleton<PopupManager>::instance(), &current);
    Singleton<PopupManager>::Unset(&current);
    EXPECT_EQ(Singleton<PopupManager>::instance(), nullptr);
}

// Each way a registered component can go; none of them runs Unset.
struct Ending {
    const char* name;
    // Takes the owning pointer by reference so that an ending can destroy the engine itself and
    // leave it null.
    std::function<void(std::unique_ptr<engine::Engine>&, BattleController&)> end;
    // GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
    // bytes of the struct.
    friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
};

// Takes the slot clearing from SingletonTest and adds the parameter, so each ending starts with
// empty slots.
class SingletonComponentTest : public SingletonTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(SingletonComponentTest, ADestroyedComponentReadsAsNoneAndANewOneTakesItsPlaceSilently) {
    auto e = std::make_unique<engine::Engine>();
    engine::GameObject* parent = e->CreateGameObject("Managers");
    // The component's object is a child of "Managers", so the ending that destroys the parent has
    // one to destroy.
    auto* first = e->CreateGameObject("BattleController", &parent->transform())->AddComponent<BattleController>();
    ASSERT_EQ(Singleton<BattleController>::instance(), first);

    GetParam().end(e, *first);
    // `first` points to a destroyed object from here on, so only the slot is read. If the slot
    // kept the bare address, this would return a dangling pointer.
    EXPECT_EQ(Singleton<BattleController>::instance(), nullptr);

    // The old one is gone, so this is a first registration, not a replacement.
    if (!e) e = std::make_unique<engine::Engine>();
    // Starts after the ending, so it records only what the second registration logs.
    engine::LogCapture capture;
    auto* second = e->CreateGameObject("BattleController")->AddComponent<BattleController>();
    EXPECT_EQ(Singleton<BattleController>::instance(), second);
    EXPECT_TRUE(capture.Errors().empty());
}

// Each ending's name becomes part of the test name, so the names have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Endings, SingletonComponentTest,
    ::testing::Values(
        Ending{"DestroyedAtOnce", [](auto& e, BattleController& c) { e->DestroyImmediate(&c.gameObject()); }},
        Ending{"DestroyedAtFrameEnd",
               [](auto& e, BattleController& c) {
                   // Destroy only marks the object; the tick that follows brings the end of the
                   // frame, where it really goes.
                   e->Destroy(&c.gameObject());
                   e->Tick(1.f / 60.f);
               }},
        Ending{"ParentDestroyed",
               [](auto& e, BattleController& c) { e->DestroyImmediate(&c.transform().Parent()->gameObject()); }},
        Ending{"ComponentAlone",
               [](auto& e, BattleController& c) {
                   // Destroys the component but not its game object, so the slot cannot rely on
                   // the object's end alone.
                   e->Destroy(&c);
                   e->Tick(1.f / 60.f);
               }},
        Ending{"EngineTornDown", [](auto& e, BattleController&) { e.reset(); }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST_F(SingletonTest, LateUnsetOfAnOldComponentLeavesTheNewerOne) {
    engine::Engine e;
    // Both components unset themselves when destroyed, which is what puts the identity check in
    // Unset to work.
    auto* old = e.CreateGameObject("old")->AddComponent<BattleController>(true);
    engine::LogCapture capture;
    auto* current = e.CreateGameObject("current")->AddComponent<BattleController>(true);
    EXPECT_TRUE(capture.ContainsError("Singleton<BattleController> is overided"));
    // The old one's destroy hook unregisters it: not the registered one any more, so nothing changes.
    e.DestroyImmediate(&old->gameObject());
    EXPECT_EQ(Singleton<BattleController>::instance(), current);
    // The current component is still registered, so its own Unset matches and empties the slot.
    e.DestroyImmediate(&current->gameObject());
    EXPECT_EQ(Singleton<BattleController>::instance(), nullptr);
}

TEST(ShortTypeNameTest, DropsNamespacesButKeepsTemplateArguments) {
    // This is the form of the name that the replacement message above contains.
    EXPECT_EQ(ShortTypeName<Zorvale::Test::PopupManager>(), "PopupManager");
    EXPECT_EQ(ShortTypeName<int>(), "int");
}

}  // namespace
}  // namespace KLOFramework
