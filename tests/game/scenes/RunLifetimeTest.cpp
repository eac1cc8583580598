// What a run leaves to the next one: nothing. A restart or a second boot starts with no subscriber of the
// old run on the class-wide announcements, and an engine torn down without hooks leaves no registered
// instance behind.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/battle/Pet.h"
#include "game/data/ConfigManager.h"
#include "game/data/StageConfigItem.h"
#include "game/progression/ChoosePetController.h"
#include "game/progression/GuideController.h"
#include "game/progression/FactoryController.h"
#include "game/progression/QuestController.h"
#include "game/progression/RewardController.h"
#include "game/scenes/ZVRunner.h"
#include "game/shell/AdsManager.h"
#include "game/shell/AnalyticController.h"
#include "game/shell/AudioManager.h"
#include "game/shell/CanvasUIMenuView.h"
#include "game/shell/InputTouchView.h"
#include "game/shell/PopupManager.h"
#include "game/training/GameController.h"
#include "game/training/PetController.h"
#include "game/training/TrainingController.h"
#include "game/training/TrainingMap.h"
#include "tests/game/GameFixture.h"

namespace Zorvale::testing {
namespace {

using KLOFramework::Singleton;

// One entry per class-wide announcement: how to subscribe a counter to it and how to raise it.
struct Announcement {
    const char* name;
    // The listener keeps a reference to the caller's counter after this returns, so the counter
    // must outlive the subscription. Being plain function pointers, both members accept only
    // lambdas without captures.
    void (*subscribe)(int& heard);
    // Only the pet announcements pass the pet on; the others ignore it.
    void (*raise)(Pet& pet);
};

// An entry's index is also its index in the fixture's counters. A class-wide event is covered by
// the test below only if it has an entry here.
const std::vector<Announcement>& Announcements() {
    static const std::vector<Announcement> all = {
        {"onMapLoaded", [](int& n) { BattleController::onMapLoaded.AddListener([&n] { ++n; }); },
         [](Pet&) { BattleController::onMapLoaded.Invoke(); }},
        {"onRoundStart", [](int& n) { BattleController::onRoundStart.AddListener([&n] { ++n; }); },
         [](Pet&) { BattleController::onRoundStart.Invoke(); }},
        {"onStageOver",
         [](int& n) { BattleController::onStageOver.AddListener([&n](bool, const StageConfigItem&) { ++n; }); },
         [](Pet&) { BattleController::onStageOver.Invoke(true, StageConfigItem{}); }},
        {"onPetRoll12", [](int& n) { BattleController::onPetRoll12.AddListener([&n](Pet&) { ++n; }); },
         [](Pet& pet) { BattleController::onPetRoll12.Invoke(pet); }},
        {"onPetEat", [](int& n) { PetController::onPetEat.AddListener([&n](Pet&) { ++n; }); },
         [](Pet& pet) { PetController::onPetEat.Invoke(pet); }},
        {"onShowRewardVideo", [](int& n) { AdsManager::onShowRewardVideo.AddListener([&n] { ++n; }); },
         [](Pet&) { AdsManager::onShowRewardVideo.Invoke(); }},
    };
    return all;
}

class RunLifetime : public GameFixture {
public:
    // A failed ASSERT in a helper leaves only the helper, not the test that called it, so the test
    // checks the active scene for itself.
    void RestartByScript() {
        auto r = RunScript("restart\nwait 2\n");
        ASSERT_EQ(r.exitCode, 0) << r.message;
    }
    // Takes the first run down fully before booting, where the script step restarts from within
    // the running game.
    void BootAgain() {
        Shutdown();
        BootToTraining();
    }

protected:
    void TearDown() override {
        // The counters below die with the fixture; no listener may keep them.
        ZVRunner::ClearClassWideEvents();
        GameFixture::TearDown();
    }

    // Sized once and never resized: listeners hold references to the elements, and a reallocation
    // would leave those dangling.
    std::vector<int> oldRun = std::vector<int>(Announcements().size(), 0);
    std::vector<int> newRun = std::vector<int>(Announcements().size(), 0);
};

// Holds the way to the next run as a member pointer, so one test body covers both ways. The friend
// PrintTo makes gtest show the name instead of raw bytes.
struct NextRun {
    const char* name;
    void (RunLifetime::*start)();
    friend void PrintTo(const NextRun& r, std::ostream* os) { *os << r.name; }
};

class RunLifetimeNext : public RunLifetime, public ::testing::WithParamInterface<NextRun> {};

// Leaves one listener per announcement in the first run, starts the next run, adds a second set
// and raises everything once. A listener that survived would bring its oldRun counter to 1.
TEST_P(RunLifetimeNext, OnlySubscribersOfTheNewRunHearItsAnnouncements) {
    BootToTraining();
    const auto& all = Announcements();
    for (size_t i = 0; i < all.size(); ++i) all[i].subscribe(oldRun[i]);

    (this->*GetParam().start)();
    ASSERT_EQ(engine().scenes().ActiveScene(), "scn_Game");
    // The new run's own subscriber came after the clearing.
    ASSERT_NE(Singleton<QuestController>::instance(), nullptr);
    EXPECT_TRUE(Singleton<QuestController>::instance()->IsSubscribed());

    // Subscribing has to wait until the next run is up, or its start would clear these listeners
    // too.
    for (size_t i = 0; i < all.size(); ++i) all[i].subscribe(newRun[i]);
    // A bare Pet is enough, as it only supplies the reference that the pet announcements pass on.
    Pet* pet = engine().CreateGameObject("pet")->AddComponent<Pet>();
    for (const Announcement& a : all) a.raise(*pet);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(oldRun[i], 0) << all[i].name;
        // Exactly 1 also rules out a listener that was added or called twice.
        EXPECT_EQ(newRun[i], 1) << all[i].name;
    }
}

// The generator's result becomes part of the test name, so each name must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ways, RunLifetimeNext,
                         ::testing::Values(NextRun{"RestartStep", &RunLifetime::RestartByScript},
                                           NextRun{"SecondBoot", &RunLifetime::BootAgain}),
                         [](const ::testing::TestParamInfo<NextRun>& info) { return std::string(info.param.name); });

// A component that gave up its registration only in its destroy hook would leave a dangling
// pointer here, so the instance must also be unset when the object is merely destructed. The
// checks compare pointers and never follow them.
TEST_F(RunLifetime, AnEngineTornDownWithoutHooksLeavesNoRegisteredInstance) {
    BootToTraining();
    // Without these two checks the null checks below could pass simply because nothing had ever
    // been registered.
    ASSERT_NE(Singleton<TrainingController>::instance(), nullptr);
    ASSERT_NE(CanvasUIMenuView::CanvasTranform(), nullptr);
    DestroyEngine();
    // The application and its registries, unset by their owner's destructor.
    EXPECT_EQ(Singleton<ZVGame>::instance(), nullptr);
    // EXPECT rather than ASSERT, so one leftover instance does not hide the others.
    EXPECT_EQ(Singleton<ConfigManager>::instance(), nullptr);
    EXPECT_EQ(Singleton<ModelManager>::instance(), nullptr);
    // Components of both scenes: their destroy hooks never ran.
    EXPECT_EQ(Singleton<PopupManager>::instance(), nullptr);
    EXPECT_EQ(Singleton<AudioManager>::instance(), nullptr);
    EXPECT_EQ(Singleton<BattleController>::instance(), nullptr);
    EXPECT_EQ(Singleton<AdsManager>::instance(), nullptr);
    EXPECT_EQ(Singleton<AnalyticController>::instance(), nullptr);
    EXPECT_EQ(Singleton<TrainingController>::instance(), nullptr);
    EXPECT_EQ(Singleton<TrainingMap>::instance(), nullptr);
    EXPECT_EQ(Singleton<PetController>::instance(), nullptr);
    EXPECT_EQ(Singleton<InputTouchView>::instance(), nullptr);
    EXPECT_EQ(Singleton<GameController>::instance(), nullptr);
    EXPECT_EQ(Singleton<QuestController>::instance(), nullptr);
    EXPECT_EQ(Singleton<RewardController>::instance(), nullptr);
    EXPECT_EQ(Singleton<GuideController>::instance(), nullptr);
    EXPECT_EQ(Singleton<FactoryController>::instance(), nullptr);
    EXPECT_EQ(Singleton<ChoosePetController>::instance(), nullptr);
    // The menu canvas is a class-wide pointer outside Singleton, so it needs its own reset and its
    // own check.
    EXPECT_EQ(CanvasUIMenuView::CanvasTranform(), nullptr);
}

}  // namespace
}  // namespace Zorvale::testing
