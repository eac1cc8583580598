// The battle's flow in the running game: starting a stage (known, unknown, during a load), the pets it
// spawns, retrying, the next stage, and leaving a battle by every way out without leaving anything
// behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFile.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/battle/BattleMap.h"
#include "game/battle/PetShape.h"
#include "game/data/EvolutionConfig.h"
#include "game/data/StageConfig.h"
#include "game/progression/QuestController.h"
#include "game/progression/RewardController.h"
#include "game/shell/PopupManager.h"
#include "tests/game/battle/BattleControllerFixture.h"

namespace Zorvale::testing {
namespace {

using KLOFramework::Singleton;

// Gives the flow tests two questions to ask of the running game: which stage is the last, and
// whether a change of scene is over. BattleLeaving below builds on it as well.
class BattleFlowTest : public BattleControllerFixture {
protected:
    // Takes the largest mapId over all the rows, so the order of the table does not matter. An
    // empty table gives 0. Since no row lies above the result, LastMapId() + 1 is an id the table
    // does not hold.
    int LastMapId() const {
        int last = 0;
        for (const StageConfigItem& row : game()->configs()->stageConfig->ItemList()) last = std::max(last, row.mapId);
        return last;
    }
    // Both conditions are needed: a loading popup that is still there after the load has ended
    // counts as not settled yet.
    bool Settled() { return !engine().scenes().IsLoading() && !engine().Find("PopupLoading"); }
};

TEST_F(BattleFlowTest, AnUnknownStageIsLoggedAndChangesNothing) {
    engine::LogCapture log;
    const std::string scene = engine().scenes().ActiveScene();
    // One id just past the end of the table and one negative, so both sides of its range are
    // tried. The log check below looks for the first one's message.
    controller().StartMap(LastMapId() + 1);
    controller().StartMap(-3);
    // A load started by mistake needs time to show. Without these two seconds the scene and the
    // load count would look untouched simply because nothing had run yet.
    StepSeconds(2.0);
    EXPECT_TRUE(log.ContainsError("stage " + std::to_string(LastMapId() + 1) + " is not in the stage table"));
    EXPECT_EQ(controller().CfgStage(), nullptr);
    EXPECT_FALSE(controller().IsLoadingBattle());
    EXPECT_EQ(engine().scenes().ActiveScene(), scene);
    EXPECT_EQ(mapLoaded_, 0);
}

TEST_F(BattleFlowTest, TheStagesPetsStandOnTheMapFacingEachOther) {
    EnterBattle(3);
    const StageConfigItem& stage = *game()->configs()->stageConfig->GetConfig(3);
    ASSERT_EQ(controller().Pets().size(), 2u);
    EXPECT_EQ(controller().Pets()[0], user());
    EXPECT_EQ(controller().Pets()[1], enemy());
    EXPECT_EQ(user()->Model(), models().petListModel->CurrentPet());

    const PetModel& enemyModel = *enemy()->Model();
    // The pet's id is checked by two routes: through the evolution table's row for the model, and
    // as the part of modelId before its first underscore. Without an underscore the second route
    // takes the whole string.
    EXPECT_EQ(enemyModel.PetId(), game()->configs()->evolutionConfig->GetConfigByModel(stage.modelId)->petId);
    EXPECT_EQ(enemyModel.PetId(), stage.modelId.substr(0, stage.modelId.find('_')));
    EXPECT_EQ(enemyModel.LvHp(), stage.lvHp);
    EXPECT_EQ(enemyModel.LvAttack(), stage.lvAttack);
    EXPECT_EQ(enemyModel.LvArmor(), stage.lvArmor);
    // The levels come from the stage's row alone, so no experience may be added to them.
    EXPECT_EQ(enemyModel.ExpHp(), 0.0);
    EXPECT_EQ(enemyModel.ExpAttack(), 0.0);
    EXPECT_EQ(enemyModel.ExpArmor(), 0.0);
    // Compares addresses, not ids: the player may own a pet of the same kind, and that is fine as
    // long as it is a different object.
    EXPECT_EQ(models().petListModel->GetPet(enemyModel.PetId()) == &enemyModel, false)
        << "the enemy is not in the player's list";

    BattleMap* map = BattleController::map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(user()->transform().Parent(), &map->parentObject->transform());
    EXPECT_EQ(user()->transform().Position(), map->userPos->transform().Position());
    EXPECT_EQ(enemy()->transform().Position(), map->enemyPos->transform().Position());
    // The player stands to the left of the enemy and lower down. The signs of the x scale below
    // say which way each shape looks, and opposite signs turn the two towards each other.
    EXPECT_LT(user()->transform().Position().x, enemy()->transform().Position().x);
    EXPECT_LT(user()->transform().Position().y, enemy()->transform().Position().y);
    EXPECT_GT(user()->PetShape()->transform().LocalScale().x, 0.f);
    EXPECT_LT(enemy()->PetShape()->transform().LocalScale().x, 0.f);
    EXPECT_EQ(controller().CfgStage()->mapId, 3);
    EXPECT_EQ(mapLoaded_, 1);
}

TEST_F(BattleFlowTest, QuestAndRewardControllersLastFromTrainingIntoBattleAndBack) {
    // These pointers are taken before the first change of scene and compared after each one, so
    // the test is about the same objects lasting, not just about some controller being there.
    QuestController* quests = Singleton<QuestController>::instance();
    RewardController* rewards = Singleton<RewardController>::instance();
    ASSERT_NE(quests, nullptr);
    ASSERT_NE(rewards, nullptr);
    EnterBattle(1);
    EXPECT_EQ(Singleton<QuestController>::instance(), quests);
    EXPECT_EQ(Singleton<RewardController>::instance(), rewards);
    // A controller can outlive the scene change and still have lost its subscriptions, so this is
    // checked apart from the pointer.
    EXPECT_TRUE(quests->IsSubscribed());
    controller().EndBattleAndBackTrainingScene();
    ASSERT_TRUE(StepUntil([&] { return engine().scenes().ActiveScene() == "scn_Game" && Settled(); }, 5.0));
    EXPECT_EQ(Singleton<QuestController>::instance(), quests);
    EXPECT_EQ(Singleton<RewardController>::instance(), rewards);
}

TEST_F(BattleFlowTest, StartMapDuringALoadStartsNoSecondLoadButTakesTheNewRow) {
    controller().StartMap(1);
    ASSERT_TRUE(controller().IsLoadingBattle());
    // No step is taken between the two calls, so the first load is certainly still running here.
    // The row changes at once to stage 2, while the enemy being loaded keeps the values of stage
    // 1.
    controller().StartMap(2);
    EXPECT_EQ(controller().CfgStage()->mapId, 2);
    ASSERT_TRUE(StepUntil([&] { return !controller().IsLoadingBattle(); }, 5.0));
    // Leaves time for a second load to finish if one had been queued behind the first. It would
    // raise the load count or leave more than two pets.
    StepSeconds(1.0);
    EXPECT_EQ(mapLoaded_, 1);
    EXPECT_EQ(engine().FindAll("Pet").size(), 2u);
    // The running load finished with the row it was started with.
    const StageConfigItem& first = *game()->configs()->stageConfig->GetConfig(1);
    EXPECT_EQ(enemy()->Model()->LvHp(), first.lvHp);
}

TEST_F(BattleFlowTest, RetrySpawnsFreshPetsAndAnnouncesTheLoadAgain) {
    EnterBattle(1);
    // The player has power 0 and 1 hit point against an enemy with power 3 and 100000 hit points,
    // so the round ends the stage with the player's defeat.
    ReadyWithPowers(0, 3, 1, 100000);
    ASSERT_TRUE(StepUntil([&] { return !stageOvers_.empty(); }, 20.0));
    // A Ref turns false when its object is destroyed, which a plain pointer could not show. It has
    // to be taken before the retry, because user() returns the new pet afterwards.
    const engine::Ref<Pet> oldUser(user());
    controller().RetryBattle();
    // Waits for all three signs of a finished retry: the second load announced, a round begun
    // after it, and the loading flag down. The pets are only read after that.
    ASSERT_TRUE(StepUntil([&] { return mapLoaded_ == 2 && roundStarts_ >= 2 && !controller().IsLoadingBattle(); }, 5.0));
    StepSeconds(0.2);
    EXPECT_FALSE(oldUser);
    ASSERT_NE(user(), nullptr);
    for (Pet* pet : controller().Pets()) {
        EXPECT_EQ(pet->BattleModel()->Hp(), pet->BattleModel()->MaxHp());
        EXPECT_EQ(pet->BattleModel()->Power(), 0);
    }
    EXPECT_EQ(PetCount(), 2);
    EXPECT_EQ(controller().CfgStage()->mapId, 1);
    // Still the one defeat from before: the retry itself does not count as another end of a stage.
    EXPECT_EQ(stageOvers_.size(), 1u);
}

TEST_F(BattleFlowTest, TheNextStageAfterTheLastDoesNothing) {
    const int last = LastMapId();
    EnterBattle(last);
    StepSeconds(0.5);
    // The count is taken once the battle is running, so the check below asks only whether the
    // refused stage added a load.
    const size_t loads = mapLoaded_;
    const engine::Ref<Pet> oldEnemy(enemy());
    // Here a battle is already running, unlike in the unknown-stage test above. The refused id
    // must neither replace the current row nor take down the pets.
    controller().StartMap(last + 1);
    StepSeconds(2.0);
    EXPECT_EQ(static_cast<size_t>(mapLoaded_), loads);
    EXPECT_TRUE(oldEnemy) << "the battle goes on";
    EXPECT_EQ(controller().CfgStage()->mapId, last);
}

// What a battle leaves: routines, tweens, pets, listeners of the class-wide callbacks and the game's time
// scale (a pause), counted in a quiet training scene before the battle and again after leaving it.
struct Leftovers {
    // Count() fills these fields by position, so their order and the order of its list have to
    // change together.
    size_t routines;
    int tweens;
    int pets;
    size_t roundListeners, stageOverListeners, mapLoadedListeners, roll12Listeners;
    float timeScale;
    // The defaulted comparison covers every field, so a new one joins the check by itself. It
    // still has to be added by hand to Count() and to the printout below.
    bool operator==(const Leftovers&) const = default;
    // Google Test prints both sides of a failed comparison through this operator, so a failure
    // shows which count differs.
    friend std::ostream& operator<<(std::ostream& os, const Leftovers& l) {
        return os << "routines " << l.routines << ", tweens " << l.tweens << ", pets " << l.pets << ", listeners "
                  << l.roundListeners << "/" << l.stageOverListeners << "/" << l.mapLoadedListeners << "/"
                  << l.roll12Listeners << ", time scale " << l.timeScale;
    }
};

// One way out of a battle. The name also becomes part of the test's name, so it must be unique and
// made of letters and digits. The function is a plain pointer, so its lambda can capture nothing
// and reaches everything through its argument.
struct LeaveCase {
    const char* name;
    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
    // Leaves the battle that is in the middle of a strike; returns once it is left.
    void (*leave)(BattleFlowTest&);
};

// LeaveCase is declared before this class and so takes a BattleFlowTest&. Each case casts that
// back to BattleLeaving, which is valid because only this class's tests run the cases. The lambdas
// stand outside the class, so the using lines make the inherited protected members public for
// them.
class BattleLeaving : public BattleFlowTest, public ::testing::WithParamInterface<LeaveCase> {
public:
    Leftovers Count() {
        return {engine().routines().RunningCount(),
                engine().tweens().ActiveCount(),
                PetCount(),
                BattleController::onRoundStart.ListenerCount(),
                BattleController::onStageOver.ListenerCount(),
                BattleController::onMapLoaded.ListenerCount(),
                BattleController::onPetRoll12.ListenerCount(),
                engine().time().timeScale};
    }
    // First waits for the load to end, then runs on for the given time, so that short routines and
    // tweens finish by themselves and only what really stays is counted.
    void Settle(double seconds = 6.0) {
        StepUntil([&] { return Settled(); }, 5.0);
        StepSeconds(seconds);
    }
    // In the middle of a strike, with a die of each pet still on its way.
    void IntoTheFight() {
        EnterBattle(1);
        // Power 6 against 2 makes four strikes. Stopping at the first shot leaves the others still
        // to come when the battle is left.
        ReadyWithPowers(6, 2);
        ASSERT_TRUE(StepUntil([&] { return CountOf("Audio/Shoot") == 1; }, 10.0));
        // Raising each pet's roll callback directly brings a die showing 3 for both pets at this
        // moment, without waiting for a tap or for the enemy's own roll.
        for (Pet* pet : controller().Pets()) pet->onPetRollDice.Invoke(*pet, 3);
        StepSeconds(0.1);
        ASSERT_TRUE(controller().IsInCombat());
    }
    using BattleFlowTest::controller;
    using BattleFlowTest::StepUntil;
    using BattleFlowTest::Settled;
    using BattleFlowTest::engine;
    using BattleFlowTest::CountAnnouncements;
    using BattleFlowTest::enemy;
    using BattleFlowTest::user;
    using BattleFlowTest::game;
    using BattleFlowTest::StepSeconds;
    using BattleFlowTest::Tap;
    using BattleFlowTest::stageOvers_;
    // Opens the pause menu by its button and steps until it stands open.
    void PauseByTap() {
        ASSERT_TRUE(Tap("btnPause"));
        ASSERT_TRUE(controller().IsPaused());
        // The game's time stands still from the tap on, but the menu opens on real time, so these
        // steps still move it.
        StepSeconds(0.4);
    }
};

TEST_P(BattleLeaving, LeavesNoRoutineTweenPetOrListenerBehind) {
    // The baseline is taken only after the training scene has come to rest. Anything still running
    // from the start-up would raise it and could hide a leftover.
    Settle();
    const Leftovers before = Count();
    IntoTheFight();
    GetParam().leave(*this);
    // Read after leaving, because some ways out start further battles with rounds of their own.
    // Only rounds that begin from here on are wrong.
    const int rounds = roundStarts_;
    Settle();
    EXPECT_EQ(roundStarts_, rounds) << "no round of the left battle starts later";
    EXPECT_EQ(engine().scenes().ActiveScene(), "scn_Game");
    EXPECT_FALSE(controller().IsInCombat());
    EXPECT_TRUE(controller().Pets().empty());
    // The time scale is part of the comparison, so a pause that outlives its battle fails here
    // even when every object is gone.
    EXPECT_EQ(Count(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BattleLeaving,
    ::testing::Values(
        LeaveCase{"Home", [](BattleFlowTest& t) { static_cast<BattleLeaving&>(t).controller().EndBattleAndBackTrainingScene(); }},
        LeaveCase{"RetryThenHome",
                  [](BattleFlowTest& t) {
                      auto& self = static_cast<BattleLeaving&>(t);
                      // Leaves two battles in the middle of a strike, one by the retry and one by
                      // going home, so leftovers of either would show in the final count.
                      self.controller().RetryBattle();
                      self.StepUntil([&] { return !self.controller().IsLoadingBattle(); }, 5.0);
                      self.IntoTheFight();
                      self.controller().EndBattleAndBackTrainingScene();
                  }},
        LeaveCase{"NextStageThenHome",
                  [](BattleFlowTest& t) {
                      auto& self = static_cast<BattleLeaving&>(t);
                      // Goes from one battle straight to the next without the training scene
                      // between them, then goes home as soon as the second load is done.
                      self.controller().EndBattle();
                      self.controller().StartMap(2);
                      self.StepUntil([&] { return !self.controller().IsLoadingBattle(); }, 5.0);
                      self.controller().EndBattleAndBackTrainingScene();
                  }},
        LeaveCase{"HomeWhileTheEnemyShrinksAway",
                  [](BattleFlowTest& t) {
                      auto& self = static_cast<BattleLeaving&>(t);
                      self.enemy()->BattleModel()->SetHp(1);  // the strike in flight kills
                      self.StepUntil([&] { return !self.stageOvers_.empty(); }, 5.0);
                      // The stage's end is announced before it has played out. This wait picks the
                      // moment of leaving, so changing it tests a different moment.
                      self.StepSeconds(0.7);
                      self.controller().EndBattleAndBackTrainingScene();
                  }},
        LeaveCase{"HomeFromTheWinPopup",
                  [](BattleFlowTest& t) {
                      auto& self = static_cast<BattleLeaving&>(t);
                      self.enemy()->BattleModel()->SetHp(1);
                      self.StepUntil([&] { return !self.stageOvers_.empty(); }, 5.0);
                      PopupManager& popups = *self.game()->popupManager();
                      self.StepUntil([&] { return popups.IsShowing(PopupType::Chest); }, 3.0);
                      // The chest popup comes first, and confirming it leads to the win popup. The
                      // wait gives the chest time to open before its button is tapped.
                      self.StepSeconds(0.6);
                      self.Tap("btnConfirm");
                      self.StepUntil([&] { return popups.IsShowing(PopupType::Win); }, 3.0);
                      self.controller().EndBattleAndBackTrainingScene();
                  }},
        LeaveCase{"RetryAfterADefeatThenHome",
                  [](BattleFlowTest& t) {
                      auto& self = static_cast<BattleLeaving&>(t);
                      // Kills the player's pet directly, so the defeat arrives in the middle of
                      // the strike instead of at the end of a fight.
                      self.user()->BattleModel()->SetHp(0);
                      self.user()->Die();
                      PopupManager& popups = *self.game()->popupManager();
                      self.StepUntil([&] { return popups.IsShowing(PopupType::Lose); }, 3.0);
                      self.controller().RetryBattle();
                      self.StepUntil([&] { return !self.controller().IsLoadingBattle(); }, 5.0);
                      self.controller().EndBattleAndBackTrainingScene();
                  }},
        LeaveCase{"LeaveFromThePauseMenu",
                  [](BattleFlowTest& t) {
                      auto& self = static_cast<BattleLeaving&>(t);
                      self.PauseByTap();
                      // Returns right after the tap; the Settle() in the test body then steps
                      // through the way home.
                      self.Tap("btnLeave");
                  }},
        LeaveCase{"RestartWhilePaused",
                  [](BattleFlowTest& t) {
                      auto& self = static_cast<BattleLeaving&>(t);
                      self.PauseByTap();
                      GameScenes::Restart(self.engine());
                      self.StepUntil([&] { return self.engine().scenes().ActiveScene() == "scn_Game" && self.Settled(); },
                                     5.0);
                      // The restart dropped the fixture's listeners. Without adding them again the
                      // listener counts would fall short of the baseline, and a late round would
                      // go unnoticed.
                      self.CountAnnouncements();
                  }},
        LeaveCase{"Restart",
                  [](BattleFlowTest& t) {
                      auto& self = static_cast<BattleLeaving&>(t);
                      GameScenes::Restart(self.engine());
                      self.StepUntil([&] { return self.engine().scenes().ActiveScene() == "scn_Game" && self.Settled(); },
                                     5.0);
                      // The new run cleared the fixture's listeners with the old run's; it listens again.
                      self.CountAnnouncements();
                  }}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Zorvale::testing

namespace Zorvale::testing {
namespace {

TEST(BattleArenaTest, EachTenStagesTakeTheNextTintAndEveryTenthItsBossVersion) {
    // The rows sit on the edges: 9, 10 and 11 cross from a plain arena to its boss version and on
    // to the next tint, while 60 and 61 show the sixth tint's boss followed by a return to arena1.
    const std::pair<int, const char*> cases[] = {
        {1, "Sprites/Battle/arena1"},     {9, "Sprites/Battle/arena1"},      {10, "Sprites/Battle/arenaBoss1"},
        {11, "Sprites/Battle/arena2"},    {50, "Sprites/Battle/arenaBoss5"}, {51, "Sprites/Battle/arena6"},
        {60, "Sprites/Battle/arenaBoss6"}, {61, "Sprites/Battle/arena1"},
    };
    for (const auto& [mapId, sprite] : cases) EXPECT_EQ(BattleMap::ArenaSprite(mapId), sprite) << mapId;
}

// Google Test does not allow TEST and TEST_F under one suite name, so the scene test has a fixture
// type of its own beside BattleArenaTest.
class BattleArenaSceneTest : public BattleControllerFixture {};

TEST_F(BattleArenaSceneTest, TheLoadedStagesBackdropCoversTheScreenAndStaysStillWhileTheMapShakes) {
    // One ordinary stage and one tenth stage, so both kinds of backdrop are loaded for real.
    for (int mapId : {7, 20}) {
        SCOPED_TRACE(mapId);
        EnterBattle(mapId);
        engine::GameObject* arena = engine().Find("arena");
        ASSERT_NE(arena, nullptr);
        auto* sprite = arena->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Sprite(), BattleMap::ArenaSprite(mapId));
        // A matching path alone does not prove there is a picture behind it, so the sprite must
        // also resolve.
        EXPECT_TRUE(engine::SpriteFile::Resolve(sprite->Sprite()));
        EXPECT_EQ(arena->transform().Parent(), nullptr);  // not under the shaking map
        // Leaves the battle before the next pass, so each stage is entered from outside a battle.
        // The arena pointer is not used after this.
        controller().EndBattleAndBackTrainingScene();
        StepSeconds(2.0);
    }
}

}  // namespace
}  // namespace Zorvale::testing
