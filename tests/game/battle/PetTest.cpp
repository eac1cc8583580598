// The pet component: battle numbers, shapes, the four states, round flags, dice, the enemy's AI,
// damage and death, and what a pet leaves behind when it dies in the middle of things.
#include "game/battle/Pet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Animator.h"
#include "engine/tween/TweenManager.h"
#include "framework/mvc/DataChangedEvent.h"
#include "game/battle/BattleController.h"
#include "game/battle/PetBattleModel.h"
#include "game/battle/PetShape.h"
#include "game/battle/PetStates.h"
#include "game/data/ZVConfig.h"
#include "tests/game/battle/BattleFixture.h"

namespace Zorvale::testing {
namespace {

using KLOFramework::MVC::DataChangedEvent;
using KLOFramework::MVC::EventBase;
using KLOFramework::MVC::EventManager;

// Stands in for the battle's power routine: each die lands after its flight, then the rule of 12 —
// exactly 12 is ready, above 12 falls back to 6 and is ready, below lets the pet roll again. With
// forcedPower set, a roll sets that power instead of adding the die (to put the AI at a chosen power).
class PowerRoutine : public engine::Component {
public:
    // The waits in the AI tests are built on this time: a die lands 0.5 s after the roll, its
    // outcome is acted on at 1 s, and a pet that overshot is ready at 1.5 s.
    static constexpr float kFlightSeconds = 0.5f;

    // Stays in force for later rolls until it is replaced. The outcome then remains Charging
    // whatever the power, so a forced roll ends in TurnStart and leaves the decision to the AI.
    std::optional<int> forcedPower;
    // Each die thrown by an attached pet, in order, forced rolls included. Tests clear it between
    // rounds and use its size as the number of rolls.
    std::vector<int> dice;
    int twelves = 0;

    // The listener holds a plain pointer to this component, so the component must live as long as
    // the pet can roll. Attaching the same pet twice would record each die twice and run two
    // routines for it.
    void Attach(Pet& pet) {
        pet.onPetRollDice.AddListener([this](Pet& p, int die) {
            dice.push_back(die);
            StartRoutine(Run(engine::Ref<Pet>(&p), die));
        });
    }

private:
    // The weak reference is passed by value and so lives in the coroutine's own frame. A raw
    // pointer would dangle if the pet were destroyed during a wait.
    engine::Routine Run(engine::Ref<Pet> pet, int die) {
        co_await engine::WaitForSeconds(kFlightSeconds);
        // Looked up again after each wait, because the pet may have died meanwhile. The routine
        // then simply ends, which the test of dying in mid-combat counts on.
        Pet* p = pet.Get();
        if (!p) co_return;
        Pet::PowerOutcome outcome = Pet::PowerOutcome::Charging;
        if (forcedPower) p->BattleModel()->SetPower(*forcedPower);
        else outcome = p->AddPower(die);
        co_await engine::WaitForSeconds(0.5);
        p = pet.Get();
        if (!p) co_return;
        switch (outcome) {
            case Pet::PowerOutcome::Over:
                // With 7 + 6 = 13 the power drops to 6 here, and the pet declares itself ready
                // half a second later.
                p->FallBackPower();
                co_await engine::WaitForSeconds(0.5);
                if ((p = pet.Get())) p->Ready();
                break;
            case Pet::PowerOutcome::Full:
                ++twelves;
                p->Ready();
                break;
            // Makes the pet able to roll again, which is what a charging AI waits for before it
            // takes its next decision.
            case Pet::PowerOutcome::Charging: p->TurnStart(); break;
        }
    }
};

// Adds to the battle fixture an enemy whose rolls are really answered, so that its AI can run
// whole rounds. The power routine and the count of ready calls are shared by all enemies of one
// test, so tests that use several enemies or rounds reset them in between. Time moves forward
// through Step, StepSeconds and StepUntil alone.
class PetTest : public BattleFixture {
protected:
    // Created on first use, so tests without a charging enemy have no extra object or routine in
    // the engine.
    PowerRoutine* Power() {
        if (!power_) power_ = engine().CreateGameObject("PowerRoutine")->AddComponent<PowerRoutine>();
        return power_;
    }
    // An enemy of stage 1 charging by the given rule, hooked to the stand-in power routine.
    Pet* ChargingEnemy(int powerDesire, int risky) {
        // The rule is set on a local stage row before the spawn, so the row the enemy is given
        // already carries it.
        StageConfigItem stage = Stage(1);
        stage.powerDesire = powerDesire;
        stage.risky = risky;
        Pet* enemy = SpawnEnemy(stage);
        // Hooked up before any round starts; otherwise the first roll would get no answer and the
        // AI would go on waiting.
        Power()->Attach(*enemy);
        enemy->onPetReady.AddListener([this](Pet&) { ++readies_; });
        Step();
        return enemy;
    }
    // Sums the ready calls of every enemy made by ChargingEnemy. More than one in a round means a
    // pet declared itself twice.
    int readies_ = 0;

private:
    PowerRoutine* power_ = nullptr;
};

// --- the battle model -----------------------------------------------------------------------------

TEST_F(PetTest, BattleModelStartsFullAndAnnouncesOnlyRealChanges) {
    PetBattleModel model(40, 7, 3);
    // The model announces its changes through the game's event manager, so it needs the app before
    // anything can be heard.
    model.SetApp(game());
    EXPECT_EQ(model.MaxHp(), 40);
    EXPECT_EQ(model.Hp(), 40);
    EXPECT_EQ(model.Attack(), 7);
    EXPECT_EQ(model.Armor(), 3);
    EXPECT_EQ(model.Power(), 0);
    EXPECT_FALSE(model.IsCanRollDice());
    EXPECT_FALSE(model.IsReady());

    std::vector<std::string> names;
    game()->eventManager.Listen(PetBattleModel::dataChangedEvent,
                                EventManager::EventListener([&](const EventBase& e) {
                                    if (auto* c = dynamic_cast<const DataChangedEvent*>(&e))
                                        names.push_back(c->dataName());
                                }));
    // These three write back the values the model already holds (40, 0 and false), so no event may
    // follow.
    model.SetHp(40);
    model.SetPower(0);
    model.SetIsReady(false);
    EXPECT_TRUE(names.empty());
    // Each value below differs from the current one, so each call must announce once, under its
    // own name and in the order of the calls.
    model.SetMaxHp(41);
    model.SetHp(12);
    model.SetAttack(8);
    model.SetArmor(4);
    model.SetPower(9);
    model.SetIsCanRollDice(true);
    model.SetIsReady(true);
    EXPECT_EQ(names, (std::vector<std::string>{"MaxHp", "Hp", "Attack", "Armor", "Power", "IsCanRollDice", "IsReady"}));
    // Power is measured against the full 12: 9 / 12 = 0.75.
    EXPECT_FLOAT_EQ(model.PercentPower(), 0.75f);
}

// --- set-up -----------------------------------------------------------------------------------------

TEST_F(PetTest, PlayerPetTakesTableValuesAndTheShapeOfItsHpLevel) {
    // Three different levels, so that a stat read at another stat's level would show up.
    Pet* pet = SpawnPlayerPet("Pet1", 1, 4, 6);
    ASSERT_NE(pet, nullptr);
    EXPECT_FALSE(pet->IsEnemy());
    EXPECT_EQ(pet->BattleModel()->MaxHp(), StatValue(StatType::HP, 1));
    EXPECT_EQ(pet->BattleModel()->Hp(), StatValue(StatType::HP, 1));
    EXPECT_EQ(pet->BattleModel()->Attack(), StatValue(StatType::Attack, 4));
    EXPECT_EQ(pet->BattleModel()->Armor(), StatValue(StatType::Armor, 6));
    ASSERT_NE(pet->PetShape(), nullptr);
    EXPECT_EQ(pet->PetShape()->gameObject().Name(), "Pet1_1");
    // Under the template's shape parent, at its origin.
    EXPECT_EQ(pet->PetShape()->transform().Parent(), &pet->parentModel->transform());
    EXPECT_EQ(pet->PetShape()->transform().LocalPosition(), engine::Vec3::Zero());
    EXPECT_NE(pet->animator(), nullptr);
}

TEST_F(PetTest, FormFollowsTheHpLevelOnly) {
    // Pet1's forms start at HP levels 1, 10 and 25 in the shipped table.
    const EvolutionConfigItem* row = configs().evolutionConfig->GetConfigByModel("Pet1_1");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->evolutionStats.size(), 3u);
    struct Case {
        int lvHp, lvAttack, lvArmor;
        const char* shape;
    };
    // The limits come from the table row, so the cases follow it when it is retuned. With forms
    // starting at 1, 10 and 25, HP level 9 is still the first form and 10 already the second. The
    // case with high attack and armour but HP level 1 must stay in the first form.
    const int second = row->evolutionStats[1].lv, third = row->evolutionStats[2].lv;
    for (const Case& c : {Case{1, 1, 1, "Pet1_1"}, Case{1, third, third, "Pet1_1"}, Case{second - 1, 1, 1, "Pet1_1"},
                          Case{second, 1, 1, "Pet1_2"}, Case{third, 1, 1, "Pet1_3"}}) {
        Pet* pet = SpawnPlayerPet("Pet1", c.lvHp, c.lvAttack, c.lvArmor);
        ASSERT_NE(pet->PetShape(), nullptr);
        EXPECT_EQ(pet->PetShape()->gameObject().Name(), c.shape) << c.lvHp << "/" << c.lvAttack;
        EXPECT_EQ(pet->Config()->modelId, c.shape);
    }
}

TEST_F(PetTest, EnemyIsScaledByItsStageRowAndRoundedUp) {
    StageConfigItem stage = Stage(1);
    stage.modelId = "Pet3_2";
    stage.rHp = 1.5f;
    stage.rAttack = 1.25f;
    stage.rArmor = 0.5f;
    // A level whose HP value is odd, so half of it must be rounded up.
    int level = stage.lvHp;
    while (StatValue(StatType::HP, level) % 2 == 0) ++level;
    stage.lvHp = level;
    Pet* enemy = SpawnEnemy(stage);
    const int hp = StatValue(StatType::HP, level);
    // Integer form of rounding 1.5 * hp up: for 33, (99 + 1) / 2 = 50, where cutting off 49.5
    // would give 49. The factors 1.5, 1.25 and 0.5 are exact in binary, so no float error can push
    // a whole product up by one.
    EXPECT_EQ(enemy->BattleModel()->MaxHp(), (3 * hp + 1) / 2);  // 33 gives 50
    EXPECT_EQ(enemy->BattleModel()->Attack(),
              static_cast<int>(std::ceil(1.25f * static_cast<float>(StatValue(StatType::Attack, stage.lvAttack)))));
    EXPECT_EQ(enemy->BattleModel()->Armor(),
              static_cast<int>(std::ceil(0.5f * static_cast<float>(StatValue(StatType::Armor, stage.lvArmor)))));
    // The stage's model is the shape and the evolution row, whatever the enemy's HP level.
    EXPECT_EQ(enemy->PetShape()->gameObject().Name(), "Pet3_2");
    EXPECT_EQ(enemy->Config()->modelId, "Pet3_2");
}

TEST_F(PetTest, FlipMirrorsTheShapeWithoutResizingAndSurvivesANewShape) {
    Pet* enemy = SpawnEnemy(Stage(1));
    enemy->Flip(false);
    // Only the sign of x changes. The size stays 1, and the pet's own transform, which the grow-in
    // scales, is not what gets mirrored.
    EXPECT_EQ(enemy->PetShape()->transform().LocalScale(), engine::Vec3(-1.f, 1.f, 1.f));
    // Init builds a new shape object, so the mirroring has to be remembered by the pet and applied
    // again to the new shape.
    enemy->Init(enemy->ModelPtr(), true, &enemyStage_);
    Step();
    EXPECT_EQ(enemy->PetShape()->transform().LocalScale(), engine::Vec3(-1.f, 1.f, 1.f));
    enemy->Flip(true);
    EXPECT_EQ(enemy->PetShape()->transform().LocalScale(), engine::Vec3::One());
}

TEST_F(PetTest, UnknownShapeIsLoggedAndThePetStillWorks) {
    // Made before the spawn, because the missing shape is reported while the pet is being set up.
    engine::LogCapture capture;
    StageConfigItem stage = Stage(1);
    stage.modelId = "Pet9_1";
    Pet* enemy = SpawnEnemy(stage);
    EXPECT_TRUE(capture.ContainsError("Pet shape Pet9_1 not found"));
    EXPECT_EQ(enemy->PetShape(), nullptr);
    EXPECT_EQ(enemy->animator(), nullptr);
    Step();
    // With no animation there is no length to wait for, so the pet must be back in its idle state
    // well before the usual 0.6 s are over.
    enemy->Attack();
    StepSeconds(0.2);
    EXPECT_TRUE(capture.ContainsError("attacks without an animator"));
    EXPECT_EQ(enemy->SMPet()->CurrentState(), &enemy->State()->ilde);
}

TEST_F(PetTest, InitWithoutAModelIsLoggedAndChangesNothing) {
    engine::LogCapture capture;
    // Instantiated directly from the template, because the spawn helpers would already have
    // initialised the pet with a model.
    engine::GameObject* go = engine().Instantiate(std::string(Pet::kPath));
    Pet* pet = go->GetComponent<Pet>();
    pet->Init(nullptr, false);
    EXPECT_TRUE(capture.ContainsError("Pet.Init without a pet model"));
    EXPECT_EQ(pet->BattleModel(), nullptr);
    EXPECT_EQ(pet->SMPet(), nullptr);
    // None of these has a battle model or state machine to work on. They must return quietly, and
    // the half second after them gives a wrongly started routine time to show itself.
    pet->RollDice();
    pet->Ready();
    pet->TakeDamage(5);
    StepSeconds(0.5);
}

// --- states -----------------------------------------------------------------------------------------

TEST_F(PetTest, SpawnGrowsInWithOvershootAndHandsOverToIdleAtOnce) {
    Pet* pet = SpawnPlayerPet();
    EXPECT_EQ(pet->SMPet()->CurrentState(), &pet->State()->ilde);
    EXPECT_EQ(pet->animator()->CurrentStateName(), "Idle");
    // The state is already idle while the scale is still zero: growing in is a tween that runs
    // beside the state machine, not a state that holds it up.
    EXPECT_EQ(pet->transform().LocalScale(), engine::Vec3::Zero());
    float peak = 0.f;
    // The peak is followed frame by frame, because the final scale of 1 would look the same for a
    // tween without overshoot.
    for (int i = 0; i < 55; ++i) {
        Step();
        peak = std::max(peak, pet->transform().LocalScale().x);
    }
    EXPECT_GT(peak, 1.05f);  // out-back overshoots
    EXPECT_NEAR(pet->transform().LocalScale().x, 1.f, 1e-4f);
}

TEST_F(PetTest, AttackPlaysOnceFromIdleAndReturnsAfterItsLength) {
    Pet* pet = SpawnPlayerPet("Pet2");
    // Lets the grow-in finish first. The attack is then observed at 0.3, 0.55 and 0.65 s, on both
    // sides of its 0.6 s length.
    StepSeconds(1.0);
    pet->Attack();
    EXPECT_EQ(pet->SMPet()->CurrentState(), &pet->State()->attack);
    EXPECT_EQ(pet->animator()->CurrentStateName(), "Attack");
    StepSeconds(0.3);
    // No frame passes between this reading and the comparison, so even a restart from zero would
    // be caught.
    const float halfway = pet->animator()->NormalizedTime();
    pet->Attack();  // still attacking: nothing restarts
    EXPECT_FLOAT_EQ(pet->animator()->NormalizedTime(), halfway);
    pet->Eat();     // nor can it eat now
    EXPECT_EQ(pet->SMPet()->CurrentState(), &pet->State()->attack);
    StepSeconds(0.25);
    EXPECT_EQ(pet->SMPet()->CurrentState(), &pet->State()->attack);
    StepSeconds(0.1);
    EXPECT_EQ(pet->SMPet()->CurrentState(), &pet->State()->ilde);
    EXPECT_EQ(pet->animator()->CurrentStateName(), "Idle");
    // A single sound also proves that the refused second attack and the refused meal stayed
    // silent. Either of two recordings may be picked, so both names are accepted.
    ASSERT_EQ(static_cast<int>(sounds_.size()), 1);
    EXPECT_TRUE(sounds_[0] == "Audio/Pet2-attack1" || sounds_[0] == "Audio/Pet2-attack2") << sounds_[0];
}

TEST_F(PetTest, EatChompsCrunchesAndSpeaksInItsFormsVoice) {
    const EvolutionConfigItem* row = configs().evolutionConfig->GetConfigByModel("Pet4_1");
    Pet* pet = SpawnPlayerPet("Pet4", row->evolutionStats[1].lv);  // second form
    StepSeconds(1.0);
    pet->Eat();
    EXPECT_EQ(pet->SMPet()->CurrentState(), &pet->State()->eat);
    EXPECT_TRUE(pet->State()->eat.IsEating());
    // Eating borrows the attack animation, so it lasts 0.6 s too, and the check after 0.65 s finds
    // the pet idle again.
    EXPECT_EQ(pet->animator()->CurrentStateName(), "Attack");
    ASSERT_EQ(sounds_.size(), 1u);
    EXPECT_TRUE(sounds_[0] == "Audio/Eat1" || sounds_[0] == "Audio/Eat2") << sounds_[0];
    // The crunch comes at once and the voice a little later. The 2 in the expected name is the
    // pet's form, which follows from its HP level.
    StepSeconds(0.25);
    ASSERT_EQ(sounds_.size(), 2u);
    EXPECT_TRUE(AnySoundStartsWith("Audio/Pet4-2-idle")) << sounds_[1];
    StepSeconds(0.4);
    EXPECT_EQ(pet->SMPet()->CurrentState(), &pet->State()->ilde);
    EXPECT_FALSE(pet->State()->eat.IsEating());
}

TEST_F(PetTest, ReInitGrowsInAgainWithAFreshBattleModelAndShape) {
    auto model = std::make_shared<PetModel>("Pet1", 1, 1, 1);
    Pet* pet = SpawnPet(model);
    StepSeconds(1.0);
    pet->Attack();
    StepSeconds(0.2);
    // Holding the old model keeps it alive, so the new one cannot be placed at the same address
    // and pass for it in the comparison.
    auto oldBattle = pet->BattleModelPtr();
    engine::Ref<engine::GameObject> oldShape(&pet->PetShape()->gameObject());
    // Marks the old battle model, so that full HP after Init can only come from a new one.
    oldBattle->SetHp(1);
    model->SetLvHp(configs().evolutionConfig->GetConfigByModel("Pet1_1")->evolutionStats[1].lv);
    pet->Init(model, false);
    EXPECT_NE(pet->BattleModelPtr(), oldBattle);
    EXPECT_EQ(pet->BattleModel()->Hp(), pet->BattleModel()->MaxHp());
    EXPECT_EQ(pet->PetShape()->gameObject().Name(), "Pet1_2");
    EXPECT_EQ(pet->SMPet()->CurrentState(), &pet->State()->ilde);
    EXPECT_EQ(pet->transform().LocalScale(), engine::Vec3::Zero());
    Step();
    EXPECT_FALSE(oldShape);  // the old shape went at the end of the frame
    // The cut-short attack does not end anything later on.
    pet->Attack();
    // The first attack was 0.2 s old at Init, so its end would have fallen about 0.4 s after it.
    // The new attack runs for 0.6 s. At 0.5 s the old end has passed and the new one has not, so a
    // leftover timer would show as a pet gone idle too early.
    StepSeconds(0.5);
    EXPECT_EQ(pet->SMPet()->CurrentState(), &pet->State()->attack);
}

// --- rounds, HP level, dice ---------------------------------------------------------------------------

TEST_F(PetTest, RoundStartResetsTheRoundOnEverySubscribedPet) {
    // The event is static and shared by all pets, so counts are compared with the number found
    // here rather than with zero.
    const size_t before = BattleController::onRoundStart.ListenerCount();
    Pet* player = SpawnPlayerPet();
    Pet* enemy = SpawnEnemy(Stage(1));
    player->Init(player->ModelPtr(), false);  // a second Init adds no second subscription
    EXPECT_EQ(BattleController::onRoundStart.ListenerCount(), before + 2);
    for (Pet* p : {player, enemy}) {
        // The three values are set to the opposite of a fresh round, because a reset to the same
        // value would announce nothing.
        p->BattleModel()->SetPower(9);
        p->SetReady(true);
        p->SetCanRollDice(false);
    }
    std::vector<std::string> order;
    game()->eventManager.Listen(PetBattleModel::dataChangedEvent,
                                EventManager::EventListener([&](const EventBase& e) {
                                    // Senders are compared by address. The cast to the base comes
                                    // first because a base part may lie at another address than
                                    // the whole object.
                                    const void* mine =
                                        static_cast<const KLOFramework::MVC::ModelBase*>(player->BattleModel());
                                    if (e.sender() != mine) return;
                                    order.push_back(static_cast<const DataChangedEvent&>(e).dataName());
                                }));
    BattleController::onRoundStart.Invoke();
    // The permission to roll comes last, so whoever reacts to it already sees the pet not ready
    // and its power at zero.
    EXPECT_EQ(order, (std::vector<std::string>{"IsReady", "Power", "IsCanRollDice"}));
    for (Pet* p : {player, enemy}) {
        EXPECT_FALSE(p->BattleModel()->IsReady());
        EXPECT_EQ(p->BattleModel()->Power(), 0);
        EXPECT_TRUE(p->IsCanRollDice());
    }
    EXPECT_FALSE(player->IsAIRunning());
    EXPECT_TRUE(enemy->IsAIRunning());
}

TEST_F(PetTest, HpLevelChangeOfItsOwnModelUnsubscribesAndAnnounces) {
    auto mine = std::make_shared<PetModel>("Pet1", 1, 1, 1);
    auto other = std::make_shared<PetModel>("Pet2", 1, 1, 1);
    // Both models can announce, so silence after a change to the other one means the pet ignored
    // it and not that nothing was sent.
    mine->SetApp(game());
    other->SetApp(game());
    Pet* pet = SpawnPet(mine);
    Step();  // the view initialises and listens
    int announced = 0;
    pet->onChangeLvHp.AddListener([&](Pet& p) {
        EXPECT_EQ(&p, pet);
        ++announced;
    });
    // One change is the right field on the wrong model, the next the wrong field on the right
    // model. Neither may count.
    other->SetLvHp(3);
    mine->SetLvAttack(3);
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(pet->IsSubscribedToRoundStart());
    mine->SetLvHp(2);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(pet->IsSubscribedToRoundStart());
    // An unsubscribed pet misses the round start and so may not roll. It stays out of the round
    // until Init brings it back.
    BattleController::onRoundStart.Invoke();
    EXPECT_FALSE(pet->IsCanRollDice());
    pet->Init(mine, false);  // the trainer's answer subscribes again
    EXPECT_TRUE(pet->IsSubscribedToRoundStart());
}

TEST_F(PetTest, RollDiceStopsRollingAndDrawsEveryFace) {
    Pet* pet = SpawnPlayerPet();
    // Seven entries let a face from 1 to 6 be its own index; entry 0 stays unused.
    std::vector<int> seen(7, 0);
    pet->onPetRollDice.AddListener([&](Pet& p, int die) {
        EXPECT_EQ(&p, pet);
        // Rolling is closed before the listeners run, so a listener cannot find the pet still open
        // for a second roll.
        EXPECT_FALSE(p.IsCanRollDice());
        // A failed assertion leaves just this listener, which is enough to keep a bad die from
        // indexing outside the vector.
        ASSERT_GE(die, 1);
        ASSERT_LE(die, 6);
        ++seen[static_cast<size_t>(die)];
    });
    for (int i = 0; i < 300; ++i) {
        pet->TurnStart();
        EXPECT_TRUE(pet->IsCanRollDice());
        pet->RollDice();
    }
    // 300 rolls give about 50 for each face. The bound of 20 is far enough below that for chance
    // not to fail the test.
    for (int face = 1; face <= 6; ++face) EXPECT_GT(seen[static_cast<size_t>(face)], 20) << face;
}

TEST_F(PetTest, PowerRuleOfTwelve) {
    Pet* pet = SpawnPlayerPet();
    struct Case {
        int power, die, after;
        Pet::PowerOutcome outcome;
    };
    // The cases sit around the limit: 11 still charges, 12 is full, 13 is over. Twelve is reached
    // by two different ways.
    for (const Case& c : {Case{0, 1, 1, Pet::PowerOutcome::Charging}, Case{5, 6, 11, Pet::PowerOutcome::Charging},
                          Case{6, 6, 12, Pet::PowerOutcome::Full}, Case{7, 5, 12, Pet::PowerOutcome::Full},
                          Case{7, 6, 13, Pet::PowerOutcome::Over}, Case{10, 5, 15, Pet::PowerOutcome::Over},
                          Case{11, 6, 17, Pet::PowerOutcome::Over}}) {
        pet->BattleModel()->SetPower(c.power);
        EXPECT_EQ(pet->AddPower(c.die), c.outcome) << c.power << "+" << c.die;
        // AddPower keeps the raw sum even above 12, so 11 + 6 stays at 17 until FallBackPower is
        // called as a separate step.
        EXPECT_EQ(pet->BattleModel()->Power(), c.after);
    }
    pet->FallBackPower();
    EXPECT_EQ(pet->BattleModel()->Power(), ZVConfig::CONST::MID_POWER);
}

TEST_F(PetTest, PlayerDeclaresReady) {
    Pet* pet = SpawnPlayerPet();
    // Opens the round first, so that the pet may roll and the closed flag after Ready is Ready's
    // own doing.
    BattleController::onRoundStart.Invoke();
    int readies = 0;
    pet->onPetReady.AddListener([&](Pet&) { ++readies; });
    pet->Ready();
    EXPECT_EQ(readies, 1);
    EXPECT_TRUE(pet->BattleModel()->IsReady());
    EXPECT_FALSE(pet->IsCanRollDice());
}

// --- the enemy's AI -------------------------------------------------------------------------------------

TEST_F(PetTest, AIRollsUntilTwelveOrOvershootMakesItReady) {
    // A desire above 12 never stops by choice: only the rule of 12 ends the charging.
    Pet* enemy = ChargingEnemy(13, 0);
    for (int round = 0; round < 6; ++round) {
        Power()->dice.clear();
        readies_ = 0;
        BattleController::onRoundStart.Invoke();
        // Even twelve ones in a row, at a little over a second each, end well within 30 s, so
        // running out of time means the AI got stuck.
        ASSERT_TRUE(StepUntil([&] { return readies_ > 0; }, 30.0)) << round;
        int sum = 0;
        for (int d : Power()->dice) sum += d;
        const int power = enemy->BattleModel()->Power();
        // Dice of 5, 6 and 4 add up to 15, which overshoots and falls back to 6. A sum of exactly
        // 12 is kept.
        EXPECT_EQ(power, sum == 12 ? 12 : 6) << "dice sum " << sum;
        EXPECT_GE(sum, 12);
        // The sum without the last die is the power the AI saw before its final roll.
        EXPECT_LE(sum - Power()->dice.back(), 11);  // it rolled only while below 12
        EXPECT_TRUE(enemy->BattleModel()->IsReady());
        EXPECT_FALSE(enemy->IsAIRunning());
        const size_t rolls = Power()->dice.size();
        StepSeconds(2.0);
        EXPECT_EQ(Power()->dice.size(), rolls) << "no roll after ready";
        EXPECT_EQ(readies_, 1);
    }
}

TEST_F(PetTest, AIStopsAboveItsDesireAndRollsAgainBelowIt) {
    struct Case {
        int forcedPower;
        bool stops;
    };
    // The desire is 8, so 9 and 11 must stop and 7 and 3 must go on. The value 8 itself depends on
    // a draw and has its own test.
    for (const Case& c : {Case{9, true}, Case{11, true}, Case{7, false}, Case{3, false}}) {
        Pet* enemy = ChargingEnemy(8, 30);
        Power()->forcedPower = c.forcedPower;
        Power()->dice.clear();
        readies_ = 0;
        BattleController::onRoundStart.Invoke();
        StepSeconds(0.5 + 1.2);  // the AI's start, one roll and its power routine, the decision
        EXPECT_EQ(readies_, c.stops ? 1 : 0) << c.forcedPower;
        EXPECT_EQ(enemy->IsAIRunning(), !c.stops);
        StepSeconds(3.0);
        if (c.stops) {
            EXPECT_EQ(Power()->dice.size(), 1u) << c.forcedPower;
        } else {
            // A roll and its answer take about one second, which leaves room for at least three
            // rolls in these 4.7 s.
            EXPECT_GE(Power()->dice.size(), 3u) << c.forcedPower;
        }
        // Each round start reaches all subscribed pets, so an enemy left alive would add its dice
        // and ready calls to the next case.
        engine().DestroyImmediate(&enemy->gameObject());
    }
}

TEST_F(PetTest, AtItsDesireTheAIStopsUnlessTheDrawIsWithinRisky) {
    constexpr int kRisky = 30;
    constexpr int kTrials = 60;
    int stops = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        Pet* enemy = ChargingEnemy(8, kRisky);
        Power()->forcedPower = 8;
        // Fixed seeds make the whole series repeatable: the same trials stop on each run.
        const uint64_t seed = 1000 + static_cast<uint64_t>(trial);
        // The decision is the first draw after the roll.
        enemy->onPetRollDice.AddListener([seed](Pet&, int) { engine::Random::Global().Seed(seed); });
        // A second generator with the same seed foretells the decision: a draw of 31 stops and a
        // draw of 30 rolls again. This holds as long as nothing else draws from the global
        // generator between the roll and the decision, so a new random effect in that span would
        // break the test.
        const bool expected = engine::Random(seed).Range(1, 101) > kRisky;
        readies_ = 0;
        BattleController::onRoundStart.Invoke();
        StepSeconds(0.5 + 1.2);
        EXPECT_EQ(readies_ == 1, expected) << "seed " << seed;
        stops += readies_;
        engine().DestroyImmediate(&enemy->gameObject());
    }
    // 70 % stop, give or take.
    EXPECT_GT(stops, kTrials * 55 / 100);
    EXPECT_LT(stops, kTrials * 85 / 100);
}

TEST_F(PetTest, ReadyFromInsideTheAIStopsItAndANewRoundStartsAFreshOne) {
    Pet* enemy = ChargingEnemy(8, 30);
    Power()->forcedPower = 10;
    BattleController::onRoundStart.Invoke();
    StepSeconds(1.7);
    EXPECT_EQ(readies_, 1);
    EXPECT_FALSE(enemy->IsAIRunning());
    // Counted after the AI has ended, so a routine that lingered or restarted itself would raise
    // the later number.
    const size_t running = engine().routines().RunningCount();
    StepSeconds(2.0);
    EXPECT_EQ(Power()->dice.size(), 1u);
    EXPECT_LE(engine().routines().RunningCount(), running);

    BattleController::onRoundStart.Invoke();
    EXPECT_TRUE(enemy->IsAIRunning());
    StepSeconds(1.7);
    EXPECT_EQ(readies_, 2);
    // One roll for each of the two rounds: forced to 10, above the desire of 8, the AI stops after
    // its first.
    EXPECT_EQ(Power()->dice.size(), 2u);
}

TEST_F(PetTest, ReadyFromOutsideWhileTheAIWaitsEndsIt) {
    Pet* enemy = ChargingEnemy(13, 0);
    Power()->forcedPower = 4;
    BattleController::onRoundStart.Invoke();
    StepSeconds(0.7);  // rolled; its power routine is running
    ASSERT_EQ(Power()->dice.size(), 1u);
    ASSERT_TRUE(enemy->IsAIRunning());
    // The die is still being worked out, and the power routine will call TurnStart later on. That
    // late permission must not bring the ended AI back to roll.
    enemy->Ready();
    EXPECT_FALSE(enemy->IsAIRunning());
    StepSeconds(3.0);
    EXPECT_EQ(Power()->dice.size(), 1u);
    // A second round start while the AI runs starts no second AI.
    BattleController::onRoundStart.Invoke();
    BattleController::onRoundStart.Invoke();
    StepSeconds(0.6);
    // One roll from before plus one from the new round. Two AIs side by side would have made it
    // three.
    EXPECT_EQ(Power()->dice.size(), 2u);
}

// --- damage and death -------------------------------------------------------------------------------------

TEST_F(PetTest, DamageShakesUpAndDownAndStopsAtZeroWithADeathOnEveryLethalHit) {
    Pet* pet = SpawnPlayerPet();
    StepSeconds(1.0);
    // Away from the origin, so a shake that moved the pet to fixed coordinates instead of around
    // its own place would be noticed.
    pet->transform().SetPosition({2.f, -1.f, 0.f});
    int deaths = 0;
    pet->onPetDie.AddListener([&](Pet& p) {
        EXPECT_EQ(&p, pet);
        ++deaths;
    });
    const int maxHp = pet->BattleModel()->MaxHp();
    pet->TakeDamage(3);
    EXPECT_EQ(pet->BattleModel()->Hp(), maxHp - 3);
    bool movedInY = false;
    // Checked in each frame, since the pet is back at its height by the end and the movement shows
    // only on the way.
    for (int i = 0; i < 12; ++i) {
        Step();
        engine::Vec3 p = pet->transform().Position();
        EXPECT_FLOAT_EQ(p.x, 2.f);
        movedInY = movedInY || std::fabs(p.y + 1.f) > 0.05f;
    }
    EXPECT_TRUE(movedInY);
    EXPECT_NEAR(pet->transform().Position().y, -1.f, 1e-4f);
    EXPECT_EQ(deaths, 0);
    pet->TakeDamage(maxHp * 10);
    EXPECT_EQ(pet->BattleModel()->Hp(), 0);
    EXPECT_EQ(deaths, 1);
    pet->TakeDamage(1);
    EXPECT_EQ(pet->BattleModel()->Hp(), 0);
    // A pet at zero HP announces its death again on a further hit, so whoever handles the event
    // must cope with hearing it more than once.
    EXPECT_EQ(deaths, 2);
}

TEST_F(PetTest, DyingMidCombatLeavesNoRoutineTweenOrSubscriptionBehind) {
    // Events, tweens and routines are compared with what was there beforehand, so objects of the
    // fixture do not disturb the result.
    const size_t listenersBefore = BattleController::onRoundStart.ListenerCount();
    const int tweensBefore = engine().tweens().ActiveCount();
    const size_t routinesBefore = engine().routines().RunningCount();

    Pet* enemy = ChargingEnemy(13, 0);
    Pet* player = SpawnPlayerPet("Pet5");
    StepSeconds(0.3);  // both still growing in
    BattleController::onRoundStart.Invoke();
    StepSeconds(0.6);  // the enemy rolled; its power routine and AI are waiting
    // Attack and meal start on top of the unfinished grow-in, the AI and the pending die, so that
    // as much as possible is under way when the pets go.
    enemy->Attack();
    player->Eat();
    ASSERT_TRUE(enemy->IsAIRunning());
    engine::Ref<engine::GameObject> enemyGo(&enemy->gameObject());
    // Killed from inside its own hit, as combat does; the handler destroys it at once.
    enemy->onPetDie.AddListener([](Pet& p) { p.engine().Destroy(&p.gameObject()); });
    enemy->TakeDamage(enemy->BattleModel()->Hp());
    engine().Destroy(&player->gameObject());
    Step();
    EXPECT_FALSE(enemyGo);
    // Longer than any wait still pending here: the die's flight, its pauses, the attack and the
    // grow-in.
    StepSeconds(3.0);
    EXPECT_EQ(BattleController::onRoundStart.ListenerCount(), listenersBefore);
    EXPECT_LE(engine().tweens().ActiveCount(), tweensBefore);
    // The stand-in power routine's frames end too: they find their pet gone.
    EXPECT_LE(engine().routines().RunningCount(), routinesBefore);
    // A subscription left behind would now call into a destroyed pet, and the following half
    // second lets anything it started run.
    BattleController::onRoundStart.Invoke();
    StepSeconds(0.5);
}

}  // namespace
}  // namespace Zorvale::testing
