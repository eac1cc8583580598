// Food items in the running training scene: the pop-in, the phase changes and refusals, the lifted
// sorting order, the focus marks while dragging, the level label, and eating (also of an item restored
// on an eating spot).
#include "game/training/Food.h"

#include <gmock/gmock.h>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/data/ConfigManager.h"
#include "game/training/FoodStates.h"
#include "game/training/PetController.h"
#include "tests/game/training/BoardFixture.h"

namespace Zorvale::testing {
namespace {

using engine::Vec3;
using ::testing::Pair;

class FoodTest : public BoardFixture {
protected:
    double PetExp(StatType stat) const { return models().petListModel->CurrentPet()->GetExp(stat); }
    double FoodExp(int level) const { return game()->configs()->foodConfig->GetConfig(level)->exp; }
    // The pet's total experience in a stat, counting the levels it has gained on the way.
    double GainedExp(StatType stat) const {
        const PetModel* pet = models().petListModel->CurrentPet();
        double total = pet->GetExp(stat);
        for (int lv = 1; lv < pet->GetLevel(stat); ++lv) total += game()->configs()->GetStatConfig(stat, lv)->exp;
        return total;
    }
};

TEST_F(FoodTest, ANewItemStartsAtScaleZeroAndIsIdleAfterItsPopIn) {
    BootWith({});
    Food* food = board()->SpawnRandomFood();
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->transform().LocalScale().x, 0.f);
    EXPECT_TRUE(IsIn(*food, food->states()->spawn));
    StepSeconds(0.1);
    EXPECT_FALSE(food->isMerge());
    EXPECT_FALSE(food->Pickup());
    StepSeconds(0.12);
    EXPECT_TRUE(food->isMerge());
    EXPECT_FLOAT_EQ(food->transform().LocalScale().x, 1.f);
    const Vec3 at = food->transform().Position(), slot = SlotPos(0);
    EXPECT_FLOAT_EQ(at.x, slot.x);
    EXPECT_FLOAT_EQ(at.y, slot.y);
}

TEST_F(FoodTest, EachPhaseChangeIsAllowedOnlyFromItsOwnPhase) {
    BootWith({{1, 0}});
    Food& food = *FoodIn(0);
    const auto& s = *food.states();
    // From idle only Pickup is allowed.
    EXPECT_FALSE(food.Placedown());
    EXPECT_FALSE(food.PlaceEatArea());
    EXPECT_TRUE(IsIn(food, s.idle));
    EXPECT_TRUE(food.Pickup());
    EXPECT_TRUE(IsIn(food, s.pickup));
    // Lifted: a second Pickup is refused; Placedown goes back to idle.
    EXPECT_FALSE(food.Pickup());
    EXPECT_TRUE(IsIn(food, s.pickup));
    EXPECT_TRUE(food.Placedown());
    EXPECT_TRUE(IsIn(food, s.idle));
    // Lifted again and put on an eating spot: eat, where nothing else is allowed.
    EXPECT_TRUE(food.Pickup());
    EXPECT_TRUE(food.PlaceEatArea());
    EXPECT_TRUE(IsIn(food, s.eat));
    EXPECT_FALSE(food.Pickup());
    EXPECT_FALSE(food.Placedown());
    EXPECT_FALSE(food.PlaceEatArea());
    EXPECT_TRUE(IsIn(food, s.eat));
}

TEST_F(FoodTest, InitAgainGoesBackToSpawnThroughTheCurrentPhasesExit) {
    BootWith({{1, 0}});
    Food& food = *FoodIn(0);
    const int base = SortingOrder(food);
    ASSERT_TRUE(food.Pickup());
    food.Init(food.model());
    EXPECT_TRUE(IsIn(food, food.states()->spawn));
    EXPECT_EQ(SortingOrder(food), base);  // the pickup phase's exit put the order back
    StepSeconds(0.25);
    EXPECT_TRUE(food.isMerge());
}

TEST_F(FoodTest, TheSortingOrderRisesByThreeWhileLiftedOrEatenAndComesBack) {
    BootWith({{1, 0}, {1, 1}});
    Food& food = *FoodIn(0);
    const int base = SortingOrder(food);
    EXPECT_EQ(base, Food::kSortingOrder);
    Touch(TouchEventType::Begin, SlotPos(0));
    EXPECT_EQ(SortingOrder(food), base + 3);
    Touch(TouchEventType::Drag, SlotPos(6));
    Touch(TouchEventType::End, SlotPos(6));
    StepSeconds(0.2);
    EXPECT_EQ(SortingOrder(food), base);

    Food& other = *FoodIn(1);
    DropAt(SlotPos(1), map()->hpSlot->transform().Position());
    EXPECT_EQ(SortingOrder(other), base + 3);  // lifted
    StepSeconds(0.2);
    ASSERT_TRUE(IsIn(other, other.states()->eat));
    EXPECT_EQ(SortingOrder(other), base + 3);  // being eaten
    EXPECT_EQ(SortingOrder(food), base);
}

TEST_F(FoodTest, DraggingMarksEverySameLevelItemOnABoardSlotAndDroppingClearsTheMarks) {
    BootWith({{2, 0}, {2, 1}, {3, 2}, {2, 3}, {2, 4}});
    // One level-2 item is on its way into the pet: on an eating spot it is never marked.
    DropAt(SlotPos(4), map()->armorSlot->transform().Position());
    StepSeconds(0.2);
    Food& eaten = *FoodIn(ZVConfig::CONST::SLOT_ARMOR_ID);
    ASSERT_TRUE(IsIn(eaten, eaten.states()->eat));

    Touch(TouchEventType::Begin, SlotPos(0));
    Touch(TouchEventType::Drag, SlotPos(8));
    EXPECT_TRUE(FocusShown(*FoodIn(0)));  // the dragged item itself
    EXPECT_TRUE(FocusShown(*FoodIn(1)));
    EXPECT_TRUE(FocusShown(*FoodIn(3)));
    EXPECT_FALSE(FocusShown(*FoodIn(2)));
    EXPECT_FALSE(FocusShown(eaten));

    Touch(TouchEventType::End, SlotPos(8));
    for (int slot : {0, 1, 2, 3}) {
        Food* f = FoodIn(slot) ? FoodIn(slot) : FoodIn(8);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(FocusShown(*f)) << slot;
    }
    EXPECT_FALSE(FocusShown(eaten));
}

TEST_F(FoodTest, ALevelChangeShakesAndRewritesOnlyThatItemsLabel) {
    BootWith({{2, 0}, {2, 1}});
    StepSeconds(0.5);  // the labels' first shake is over
    Food& changed = *FoodIn(0);
    Food& other = *FoodIn(1);
    EXPECT_EQ(changed.view->txtLevel->GetText(), "2");
    changed.model()->SetLevel(7);
    StepSeconds(0.05);
    EXPECT_EQ(changed.view->txtLevel->GetText(), "7");
    EXPECT_EQ(other.view->txtLevel->GetText(), "2");
    EXPECT_NE(changed.view->txtLevel->transform().LocalScale(), Vec3::One());
    EXPECT_EQ(other.view->txtLevel->transform().LocalScale(), Vec3::One());
    StepSeconds(0.3);
    EXPECT_EQ(changed.view->txtLevel->transform().LocalScale(), Vec3::One());
    EXPECT_EQ(changed.view->sprIcon->Sprite(), "Sprites/Food/food (7)");
    EXPECT_EQ(other.view->sprIcon->Sprite(), "Sprites/Food/food (2)");
}

TEST_F(FoodTest, TheLevelLabelStandsOverTheItemOnTheLabelCanvas) {
    BootWith({{4, 5}});
    Food& food = *FoodIn(5);
    engine::GameObject& label = *food.view->levelLabel;
    EXPECT_TRUE(label.transform().IsChildOf(&map()->labelCanvas->transform()));
    EXPECT_TRUE(label.ActiveSelf());
    const Vec3 tag = engine::Camera::Main()->WorldToScreenPoint(food.view->levelTag->transform().Position());
    const engine::Vec2 at = label.GetComponent<engine::RectTransform>()->ScreenPosition();
    EXPECT_NEAR(at.x, tag.x, 0.5f);
    EXPECT_NEAR(at.y, tag.y, 0.5f);
    // It goes with its item.
    board()->DestroyFood(food.model().get());
    Step(2);
    EXPECT_EQ(engine().Find("levelLabel"), nullptr);
}

TEST_F(FoodTest, AnEatenItemFeedsThePet1Point5SecondsAfterItStartsToFly) {
    BootWith({{3, 0}});
    const double before = PetExp(StatType::HP);
    DropAt(SlotPos(0), map()->hpSlot->transform().Position());
    StepSeconds(TrainingController::kAssignSeconds + 2 * kFrame);
    Food* food = FoodIn(ZVConfig::CONST::SLOT_HP_ID);
    ASSERT_NE(food, nullptr);
    ASSERT_TRUE(IsIn(*food, food->states()->eat));
    StepSeconds(1.5 - 4 * kFrame);
    EXPECT_NE(FoodIn(ZVConfig::CONST::SLOT_HP_ID), nullptr);
    EXPECT_EQ(PetExp(StatType::HP), before);
    StepSeconds(4 * kFrame);
    EXPECT_EQ(FoodIn(ZVConfig::CONST::SLOT_HP_ID), nullptr);
    EXPECT_DOUBLE_EQ(GainedExp(StatType::HP), before + FoodExp(3));
    EXPECT_TRUE(Stored().empty());
}

TEST_F(FoodTest, AnItemLeftOnAnEatingSpotIsEatenWhenTheBoardLoads) {
    BootWith({{1, 0}});
    // As the stored list holds it when the game stopped during a meal.
    models().foodListModel->AddFood(std::make_shared<FoodModel>(2, ZVConfig::CONST::SLOT_ATTACK_ID));
    board()->Load();
    Food* food = FoodIn(ZVConfig::CONST::SLOT_ATTACK_ID);
    ASSERT_NE(food, nullptr);
    const Vec3 at = food->transform().Position(), spot = map()->attackSlot->transform().Position();
    EXPECT_FLOAT_EQ(at.x, spot.x);
    EXPECT_FLOAT_EQ(at.y, spot.y);
    StepSeconds(0.35);  // popped in, idle, lifted and moved onto the spot
    EXPECT_TRUE(IsIn(*food, food->states()->eat));
    StepSeconds(kFeedSeconds);
    EXPECT_EQ(FoodIn(ZVConfig::CONST::SLOT_ATTACK_ID), nullptr);
    EXPECT_DOUBLE_EQ(GainedExp(StatType::Attack), FoodExp(2));
    EXPECT_THAT(Stored(), ::testing::ElementsAre(Pair(1, 0)));
}

// Off while the food list's load drops items whose slot is not a board slot (eating spots included).
TEST_F(FoodTest, AnItemStoredOnAnEatingSpotSurvivesARestartAndIsEaten) {
    BootWith({{1, 0}, {2, ZVConfig::CONST::SLOT_HP_ID}});
    ASSERT_NE(FoodIn(ZVConfig::CONST::SLOT_HP_ID), nullptr) << "the stored item on the HP spot was dropped";
    StepSeconds(kFeedSeconds);
    EXPECT_DOUBLE_EQ(GainedExp(StatType::HP), FoodExp(2));
}

}  // namespace
}  // namespace Zorvale::testing
