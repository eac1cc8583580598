// The training pet: experience and levels against the stat tables, the floating experience text, and
// the evolution show with its timing, its guard and its clean-up when the scene is left.
#include "game/training/PetController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/StringHelper.h"
#include "game/battle/BattleController.h"
#include "game/battle/PetStates.h"
#include "game/battle/TextView.h"
#include "game/data/ZVConfig.h"
#include "game/shell/CanvasUIMenuView.h"
#include "game/training/TrainingMap.h"
#include "tests/game/training/TrainingFixture.h"

namespace Zorvale::testing {
namespace {

class PetControllerTest : public TrainingFixture {
protected:
    void SetUp() override {
        TrainingFixture::SetUp();
        StartWithPet("Pet1");
        ASSERT_NE(pets(), nullptr);
        ASSERT_NE(petView(), nullptr);
    }
    // The stored pet list as the next start would read it.
    struct Stored {
        int lvHp = 0;
        double expHp = -1;
    };
    Stored StoredPet() {
        PetListModel list;
        EXPECT_TRUE(list.InitWithJsonData(store().GetString("KLO_MVC_PETLISTMODEL", "")));
        if (list.PetList().empty()) return {};
        return {list.PetList()[0]->LvHp(), list.PetList()[0]->ExpHp()};
    }
    int FormLevel(int form) const { return Evolution().evolutionStats.at(static_cast<size_t>(form)).lv; }
    // HP one step below a level, with no experience, without any announcement reaching the pet yet.
    void HpJustBelow(int level) {
        pet().SetLvHp(level - 1);
        pet().SetExpHp(0);
        Step();
        ASSERT_FALSE(pets()->IsEvolutionRunning());
    }
    float HudAlpha() { return menu()->cvgUI->Alpha(); }
};

TEST_F(PetControllerTest, ExperienceRaisesLevelsStepByStepAndKeepsTheRest) {
    struct Case {
        const char* name;
        double extra;  // added to the needs of levels 4 and 5 (when both) or of level 4 alone
        bool bothLevels;
        int level;
        double rest;
    };
    const double need4 = Need(StatType::HP, 4), need5 = Need(StatType::HP, 5);
    const Case cases[] = {
        {"exactly two levels leave nothing", 0, true, 6, 0},
        {"one short of two levels", -1, true, 5, need5 - 1},
        {"exactly one level leaves nothing", 0, false, 5, 0},
        {"short of one level", -0.5, false, 4, need4 - 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pet().SetLvHp(4);
        pet().SetExpHp(0);
        PetController::AddExp(StatType::HP, (c.bothLevels ? need4 + need5 : need4) + c.extra);
        EXPECT_EQ(pet().LvHp(), c.level);
        EXPECT_DOUBLE_EQ(pet().ExpHp(), c.rest);
        // Written at once: a crash right after loses nothing.
        EXPECT_EQ(StoredPet().lvHp, c.level);
        EXPECT_DOUBLE_EQ(StoredPet().expHp, c.rest);
    }
}

TEST_F(PetControllerTest, EachLevelStepIsAnnouncedOnItsOwn) {
    std::vector<int> announced;
    pet().SetLvAttack(1);
    pet().SetExpAttack(0);
    KLOFramework::MVC::EventManager& bus = game()->eventManager;
    bus.Listen(PetModel::dataChangedEvent, [&](const KLOFramework::MVC::EventBase& e) {
        if (static_cast<const KLOFramework::MVC::DataChangedEvent&>(e).dataName() == "LvAttack")
            announced.push_back(pet().LvAttack());
    });
    PetController::AddExp(StatType::Attack, Need(StatType::Attack, 1) + Need(StatType::Attack, 2) +
                                                Need(StatType::Attack, 3));
    EXPECT_EQ(announced, (std::vector<int>{2, 3, 4}));
}

TEST_F(PetControllerTest, BadExperienceIsLoggedAndChangesNothing) {
    const int level = pet().LvHp();
    engine::LogCapture capture;
    PetController::AddExp(StatType::Undefined, 10.0);
    PetController::AddExp(StatType::HP, std::nan(""));
    pets()->AddExp(StatType::HP, 100000);  // a food level without a row
    EXPECT_EQ(pet().LvHp(), level);
    EXPECT_DOUBLE_EQ(pet().ExpHp(), 0);
    EXPECT_TRUE(capture.ContainsError("has no table"));
    EXPECT_TRUE(capture.ContainsError("is not a number"));
    EXPECT_TRUE(capture.ContainsError("food level 100000 has no row"));
}

// A stored level past the table's last row used to stay there: every feed logged a missing row and piled
// experience up without end, and the pet's HP read 0. It now starts at the last row and feeding stops there.
TEST_F(PetControllerTest, APetStoredPastTheLastRowIsFedAtTheLastRow) {
    const int top = configs().hpConfig->MaxLevel();
    store().SetString("KLO_MVC_PETLISTMODEL",
                      R"({"_models":[{"_petId":"Pet1","_slotId":0,"_lvHp":100000,"_lvAttack":1,"_lvArmor":1,)"
                      R"("_expHp":5,"_expAttack":0,"_expArmor":0}],"_currentSlotId":0})");
    Restart();
    ASSERT_EQ(pet().LvHp(), top);
    engine::LogCapture capture;
    PetController::AddExp(StatType::HP, Need(StatType::HP, top));
    PetController::AddExp(StatType::HP, Need(StatType::HP, top));
    EXPECT_EQ(pet().LvHp(), top);
    EXPECT_DOUBLE_EQ(pet().ExpHp(), Need(StatType::HP, top)) << "capped at what the last row asks";
    EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
    EXPECT_EQ(StoredPet().lvHp, top);
}

TEST_F(PetControllerTest, FeedingShowsTheFoodLevelsExperienceAtTheMouth) {
    const double exp3 = configs().foodConfig->GetConfig(3)->exp;
    pets()->AddExp(StatType::HP, 3);
    const double need1 = Need(StatType::HP, 1);
    // The stat is raised before the text appears (level 3 food outweighs level 1's need).
    ASSERT_GT(exp3, need1);
    EXPECT_EQ(pet().LvHp(), configs().ApplyStatExp(StatType::HP, 1, exp3).level);

    std::vector<TextView*> texts;
    for (engine::Transform* child : CanvasUIMenuView::CanvasTranform()->Children())
        if (auto* text = child->gameObject().GetComponent<TextView>()) texts.push_back(text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Desc(), std::string("+").append(KLOFramework::StringHelper::ToDamage(exp3)));
    const engine::Vec3 eatPos = board()->map()->eatPos->transform().Position();
    EXPECT_EQ(texts[0]->Position(), eatPos);
    EXPECT_EQ(texts[0]->GetColor(), PetController::kExpTextColor);
}

TEST_F(PetControllerTest, EatingPlaysTheReactionAndAnnouncesTheMeal) {
    int meals = 0;
    Pet* seen = nullptr;
    auto token = PetController::onPetEat.AddListener([&](Pet& p) {
        ++meals;
        seen = &p;
    });
    StepSeconds(1.0);  // past the pet's grow-in, so it idles
    pets()->PetEat();
    PetController::onPetEat.RemoveListener(token);
    EXPECT_EQ(meals, 1);
    EXPECT_EQ(seen, petView());
    EXPECT_EQ(petView()->SMPet()->CurrentState(), &petView()->State()->eat);
}

TEST_F(PetControllerTest, ReachingAFormsHpLevelPlaysTheShowForOneFramePlusSixAndAHalfSeconds) {
    const int form2 = FormLevel(1);
    HpJustBelow(form2);
    const std::string before = ShapeName();
    ASSERT_EQ(before, "Pet1_1");

    PetController::AddExp(StatType::HP, Need(StatType::HP, form2 - 1));
    ASSERT_EQ(pet().LvHp(), form2);
    EXPECT_TRUE(pets()->IsEvolutionRunning());
    EXPECT_TRUE(pet().IsEvolution());
    EXPECT_TRUE(board()->map()->evolutionArea->ActiveSelf());

    // The HUD fades out in 0.2 s while the pet evolves.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(HudAlpha(), 0.f);
    // The pet draws on its own group above the board.
    auto* group = petView()->gameObject().GetComponent<engine::SortingGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->Enabled());
    EXPECT_EQ(group->SortingLayerName(), PetController::kEvolutionSortingLayer);
    EXPECT_EQ(group->SortingOrder(), PetController::kEvolutionSortingOrder);

    // The old form shrinks until 2.5 s after the first frame; then the new one grows in.
    StepSeconds(2.0);
    EXPECT_EQ(ShapeName(), before);
    StepSeconds(0.3);
    EXPECT_EQ(ShapeName(), "Pet1_2");

    // Still running just before one frame plus 6.5 s, over right after.
    const int total = 1 + static_cast<int>(PetController::kShowSeconds / kFrame + 0.5);
    const int elapsed = static_cast<int>((0.3 + 2.0 + 0.3) / kFrame + 0.5);
    Step(total - elapsed - 2);
    EXPECT_TRUE(pet().IsEvolution());
    Step(3);
    EXPECT_FALSE(pet().IsEvolution());
    EXPECT_FALSE(pets()->IsEvolutionRunning());
    EXPECT_FALSE(board()->map()->evolutionArea->ActiveSelf());
    EXPECT_FALSE(group->Enabled());
    EXPECT_EQ(petView()->transform().Position(), board()->map()->petPos->transform().Position());
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(HudAlpha(), 1.f);
}

TEST_F(PetControllerTest, ASecondLevelUpDuringTheShowStartsNoSecondShowNorARefresh) {
    const int form2 = FormLevel(1);
    HpJustBelow(form2);
    PetController::AddExp(StatType::HP, Need(StatType::HP, form2 - 1));
    ASSERT_TRUE(pets()->IsEvolutionRunning());
    StepSeconds(0.5);
    PetShape* shape = petView()->PetShape();
    PetController::AddExp(StatType::HP, Need(StatType::HP, form2));
    EXPECT_EQ(pet().LvHp(), form2 + 1);
    EXPECT_EQ(petView()->PetShape(), shape);  // not rebuilt
    // The show ends on its first schedule: a second show would run until long after.
    StepSeconds(PetController::kShowSeconds - 0.5 + 0.1);
    EXPECT_FALSE(pets()->IsEvolutionRunning());
    EXPECT_FALSE(pet().IsEvolution());
    EXPECT_EQ(ShapeName(), "Pet1_2");
}

TEST_F(PetControllerTest, PassingAFormsLevelInOneGainStartsTheShowOnThatStep) {
    const int form2 = FormLevel(1);
    HpJustBelow(form2);
    PetController::AddExp(StatType::HP, Need(StatType::HP, form2 - 1) + Need(StatType::HP, form2));
    EXPECT_EQ(pet().LvHp(), form2 + 1);
    EXPECT_TRUE(pets()->IsEvolutionRunning());
    StepSeconds(PetController::kShowSeconds + 0.1);
    EXPECT_EQ(ShapeName(), "Pet1_2");
}

TEST_F(PetControllerTest, OtherLevelChangesRefreshThePetWithoutAShow) {
    struct Case {
        const char* name;
        StatType stat;
        int fromLevel;
    };
    const Case cases[] = {
        {"HP past a form's level", StatType::HP, FormLevel(1)},
        {"HP below the next form", StatType::HP, 2},
        {"Attack up to a form's HP level", StatType::Attack, FormLevel(1) - 1},
        {"Armor up to a form's HP level", StatType::Armor, FormLevel(1) - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pet().SetLevel(c.stat, c.fromLevel);
        ASSERT_TRUE(StepUntil([this] { return !pets()->IsEvolutionRunning(); }, PetController::kShowSeconds + 1));
        engine::Ref<PetShape> shape(petView()->PetShape());
        ASSERT_TRUE(shape);
        PetController::AddExp(c.stat, Need(c.stat, c.fromLevel));
        Step();
        EXPECT_EQ(pet().GetLevel(c.stat), c.fromLevel + 1);
        EXPECT_FALSE(pets()->IsEvolutionRunning());
        EXPECT_FALSE(pet().IsEvolution());
        ASSERT_NE(petView()->PetShape(), nullptr);
        if (c.stat == StatType::HP) {
            EXPECT_FALSE(shape) << "set up again at once: the old shape is gone";
        } else {
            EXPECT_TRUE(shape);
            EXPECT_EQ(petView()->PetShape(), shape.Get());
        }
    }
}

// A show cut short by leaving the scene used to leave the pet flagged as evolving in the model, which
// outlives the scene. Now nothing of the show is left: no flag, no tween, no listener more than a plain
// scene change leaves.
TEST_F(PetControllerTest, AShowCutShortByLeavingTheSceneLeavesNothingBehind) {
    auto leave = [this] {
        KLOFramework::Singleton<BattleController>::instance()->LoadScene(ZVConfig::CONST::SCENE_BATTLE_NAME);
        ASSERT_TRUE(StepUntil([this] { return engine().scenes().ActiveScene() == "scn_Battle"; }, 3.0));
        StepSeconds(1.0);
    };
    struct Trace {
        int tweens;
        size_t petListeners, updateListeners;
    };
    auto trace = [this] {
        return Trace{engine().tweens().ActiveCount(), game()->eventManager.ListenerCount(PetModel::dataChangedEvent),
                     game()->eventManager.ListenerCount(KLOFramework::MVC::AppBase::UpdateEvent)};
    };

    leave();
    const Trace plain = trace();

    KLOFramework::Singleton<BattleController>::instance()->LoadScene(ZVConfig::CONST::SCENE_TRAINING_NAME);
    ASSERT_TRUE(StepUntil([this] { return pets() && petView() && menu() && menu()->IsInited(); }, 3.0));
    Step(2);
    const int form2 = FormLevel(1);
    HpJustBelow(form2);
    PetController::AddExp(StatType::HP, Need(StatType::HP, form2 - 1));
    ASSERT_TRUE(pet().IsEvolution());
    StepSeconds(2.8);  // in the middle of the shrink, the effect on screen

    leave();
    EXPECT_FALSE(pet().IsEvolution());
    const Trace cut = trace();
    EXPECT_EQ(cut.tweens, plain.tweens);
    EXPECT_EQ(cut.petListeners, plain.petListeners);
    EXPECT_EQ(cut.updateListeners, plain.updateListeners);
    EXPECT_EQ(engine().Find("EvolutionEffect"), nullptr);
}

// --- a tap on the pet ----------------------------------------------------------------------------------

class PetPokeTest : public PetControllerTest {
protected:
    void SetUp() override {
        PetControllerTest::SetUp();
        StepSeconds(1.0);  // past the grow-in, so the pet idles and stands still
        ClearJournal();
    }
    // "x,y" on the screen of a point this far above the pet's feet (its body is about 1.5 up).
    std::string OnPet(float up = 1.5f, float right = 0.f) const {
        const engine::Vec3 at = petView()->transform().Position() + engine::Vec3{right, up, 0.f};
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(at);
        return std::to_string(s.x) + "," + std::to_string(s.y);
    }
    int Voices() const {
        return static_cast<int>(std::count_if(journal_.begin(), journal_.end(), [](const std::string& entry) {
            return entry.rfind("effect Audio/Pet1-1-idle", 0) == 0;
        }));
    }
    engine::Vec3 Scale() const { return petView()->transform().LocalScale(); }
    bool Still() const { return Scale() == engine::Vec3(1.f, 1.f, 1.f); }
};

TEST_F(PetPokeTest, ATapSquashesThePetWithoutEverMakingItTallerAndItSpeaks) {
    ASSERT_TRUE(Still());
    ASSERT_TRUE(Tap(OnPet()));
    EXPECT_EQ(Voices(), 1);
    float widest = 1.f, tallest = 0.f, lowest = 1.f;
    for (int i = 0; i < static_cast<int>(Pet::kPokeSeconds / kFrame) + 2; ++i) {
        Step();
        widest = std::max(widest, Scale().x);
        tallest = std::max(tallest, Scale().y);
        lowest = std::min(lowest, Scale().y);
    }
    EXPECT_GT(widest, 1.05f);
    EXPECT_LT(lowest, 0.95f);
    EXPECT_LE(tallest, 1.f) << "a poke never stretches the pet up into what is above it";
    EXPECT_TRUE(Still()) << "and it ends where it began";

    // Taps in a row do not stack: one reaction at a time, and the next tap after it plays again.
    ClearJournal();
    ASSERT_TRUE(Tap(OnPet()));
    Step(3);
    ASSERT_TRUE(Tap(OnPet(2.f)));
    EXPECT_EQ(Voices(), 1);
    StepSeconds(Pet::kPokeSeconds + 0.1);
    EXPECT_TRUE(Still());
    ASSERT_TRUE(Tap(OnPet()));
    EXPECT_EQ(Voices(), 2);
}

TEST_F(PetPokeTest, OnlyATapOnThePetPokesIt) {
    // Beside the pet, on the meadow between it and the HP spot.
    ASSERT_TRUE(Tap(OnPet(0.2f, -2.6f)));
    // A press on the pet that slides away before it lets go is no tap; nor is one that ends elsewhere.
    ASSERT_EQ(RunScript("press " + OnPet() + "\nmove " + OnPet(1.5f, 1.f) + " 0.2\nmove " + OnPet() +
                        " 0.2\nrelease\n")
                  .exitCode,
              0);
    ASSERT_TRUE(Drag(OnPet(), OnPet(0.2f, -2.6f), 0.2));
    Step();
    EXPECT_EQ(Voices(), 0);
    EXPECT_TRUE(Still());
}

// A drag of food is the board's: it feeds as before, whether it passes over the pet or ends on it.
TEST_F(PetPokeTest, DragsOfFoodStillFeedAndAreNeverATap) {
    models().currencyModel->SetFoodCreate(5);
    ASSERT_TRUE(Tap("btnCreateFood"));
    ASSERT_TRUE(Tap("btnCreateFood"));
    StepSeconds(1.0);
    ClearJournal();
    // Dropped on the pet, away from every spot, the item goes back to its slot.
    ASSERT_TRUE(Drag("food@0", OnPet(), 0.3));
    StepSeconds(0.3);
    EXPECT_EQ(Voices(), 0);
    EXPECT_TRUE(Still());
    ASSERT_EQ(models().foodListModel->FoodList().size(), 2u);
    EXPECT_EQ(models().foodListModel->FoodList()[0]->SlotId(), 0);

    // Onto the HP spot over the pet: it is eaten and feeds HP.
    const double food = configs().foodConfig->GetConfig(1)->exp;
    ASSERT_LT(food, Need(StatType::HP, 1));
    ASSERT_EQ(RunScript("press food@1\nmove " + OnPet() + " 0.2\nmove hpSlot 0.2\nrelease\n").exitCode, 0);
    ASSERT_TRUE(StepUntil([this] { return models().foodListModel->FoodList().size() == 1u; }, 3.0));
    EXPECT_DOUBLE_EQ(pet().ExpHp(), food);
    EXPECT_EQ(Played("effect Audio/Eat1") + Played("effect Audio/Eat2"), 1);
}

TEST_F(PetPokeTest, ThePetTakesNoPokeWhileItEatsOrEvolves) {
    pets()->PetEat();
    ASSERT_EQ(petView()->SMPet()->CurrentState(), &petView()->State()->eat);
    ClearJournal();
    ASSERT_TRUE(Tap(OnPet()));
    EXPECT_EQ(Voices(), 0);
    EXPECT_TRUE(Still());
    StepSeconds(1.0);
    ASSERT_EQ(petView()->SMPet()->CurrentState(), &petView()->State()->ilde);

    const int form2 = FormLevel(1);
    HpJustBelow(form2);
    PetController::AddExp(StatType::HP, Need(StatType::HP, form2 - 1));
    ASSERT_TRUE(pets()->IsEvolutionRunning());
    ClearJournal();
    // All through the show, wherever the pet is: still at its place, raised, shrunk, grown, showing off.
    int taps = 0;
    while (pets()->IsEvolutionRunning()) {
        for (const std::string& point : {OnPet(), OnPet(0.5f), OnPet(2.5f)}) ASSERT_TRUE(Tap(point));
        taps += 3;
        StepSeconds(0.1);
    }
    EXPECT_GT(taps, 30);
    EXPECT_EQ(std::count_if(journal_.begin(), journal_.end(),
                            [](const std::string& e) { return e.find("-idle") != std::string::npos; }),
              0)
        << ::testing::PrintToString(journal_);
    StepSeconds(1.0);
    ClearJournal();
    ASSERT_TRUE(Tap(OnPet()));
    EXPECT_EQ(std::count_if(journal_.begin(), journal_.end(),
                            [](const std::string& e) { return e.rfind("effect Audio/Pet1-2-idle", 0) == 0; }),
              1)
        << "the new form answers once the show is over";
}

}  // namespace
}  // namespace Zorvale::testing
