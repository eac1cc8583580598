// The merge board in the running training scene: buying onto the lowest free slot, pick-up and drop
// distances, eating spots before slots, merge / swap / move / return, the automatic merge, and the food
// list written after each purchase, move and merge.
#include "game/training/TrainingController.h"

#include <gmock/gmock.h>

#include <ostream>

#include "tests/game/training/BoardFixture.h"

namespace Zorvale::testing {
namespace {

using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

class TrainingControllerTest : public BoardFixture {};

TEST_F(TrainingControllerTest, BuysOntoTheLowestFreeSlotAtTheFactoryLevelAndWritesTheList) {
    BootWith({{1, 0}, {1, 1}, {1, 3}}, /*factoryLevel=*/4);
    Food* bought = board()->SpawnRandomFood();
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->model()->SlotId(), 2);
    EXPECT_EQ(bought->model()->Level(), 4);
    EXPECT_EQ(bought->gameObject().Name(), "food@2");
    EXPECT_THAT(Stored(), ElementsAre(Pair(1, 0), Pair(1, 1), Pair(1, 3), Pair(4, 2)));

    // The rest fill up in order; a full board gives nothing and changes nothing.
    for (int expected = 4; expected < 12; ++expected) {
        Food* next = board()->SpawnRandomFood();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->model()->SlotId(), expected);
    }
    const auto full = Stored();
    EXPECT_EQ(board()->SpawnRandomFood(), nullptr);
    EXPECT_EQ(board()->foods().size(), 12u);
    EXPECT_EQ(Stored(), full);
    EXPECT_EQ(board()->GetEmptySlot(), -1);
}

TEST_F(TrainingControllerTest, AnItemBeingEatenStillFillsTheBoardUntilItIsGone) {
    std::vector<SeedFood> foods;
    for (int slot = 0; slot < 12; ++slot) foods.push_back({1, slot});
    BootWith(foods);

    DropAt(SlotPos(5), map()->hpSlot->transform().Position());
    StepSeconds(0.3);
    Food* eaten = FoodIn(ZVConfig::CONST::SLOT_HP_ID);
    ASSERT_NE(eaten, nullptr);
    ASSERT_TRUE(IsIn(*eaten, eaten->states()->eat));
    EXPECT_EQ(board()->GetEmptySlot(), -1);
    EXPECT_EQ(board()->SpawnRandomFood(), nullptr);

    StepSeconds(kFeedSeconds);
    EXPECT_EQ(board()->foods().size(), 11u);
    Food* bought = board()->SpawnRandomFood();
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->model()->SlotId(), 5);
}

TEST_F(TrainingControllerTest, PickUpReachesExactlyOnePointFiveAndTheFirstSpawnedWinsATie) {
    BootWith({{1, 0}, {1, 1}});
    Food* first = FoodIn(0);
    Food* second = FoodIn(1);
    // Values exact in binary, so the distances are exactly 1.5 and 1.6.
    first->transform().SetPosition({0.5f, 0.f, 0.f});
    second->transform().SetPosition({3.5f, 0.f, 0.f});

    EXPECT_EQ(board()->GetNearestFood({2.f, 0.f, 0.f}), first);  // 1.5 from both: the earlier one
    EXPECT_EQ(board()->GetNearestFood({0.5f, 1.5f, 0.f}), first);
    EXPECT_EQ(board()->GetNearestFood({0.5f, 1.625f, 0.f}), nullptr);
    EXPECT_EQ(board()->GetNearestFood({5.1f, 0.f, 0.f}), nullptr);  // 1.6 from the second

    Touch(TouchEventType::Begin, {0.5f, 1.625f, 0.f});
    EXPECT_EQ(board()->pickupFood(), nullptr);
    Touch(TouchEventType::End, {0.5f, 1.625f, 0.f});
    Touch(TouchEventType::Begin, {2.f, 0.f, 0.f});
    EXPECT_EQ(board()->pickupFood(), first);
    EXPECT_TRUE(IsIn(*first, first->states()->pickup));
    EXPECT_EQ(models().inGameModel->PickupFood(), first);
}

TEST_F(TrainingControllerTest, ATouchOnAnItemThatIsNotIdleLiftsNothingElse) {
    BootWith({{1, 0}});
    Food* spawning = board()->SpawnRandomFood();  // slot 1, popping in
    ASSERT_NE(spawning, nullptr);
    Touch(TouchEventType::Begin, SlotPos(1));
    EXPECT_EQ(board()->pickupFood(), nullptr);
    EXPECT_TRUE(IsIn(*FoodIn(0), FoodIn(0)->states()->idle));
}

TEST_F(TrainingControllerTest, DropChoosesHpOnATieAndEatingSpotsBeforeBoardSlots) {
    BootWith({{1, 0}, {1, 1}});
    const Vec3 hp = map()->hpSlot->transform().Position();
    // Attack two units to the right of HP: the midpoint is 1.0 from both.
    map()->attackSlot->transform().SetPosition(hp + Vec3{2.f, 0.f, 0.f});
    const Vec3 middle = hp + Vec3{1.f, 0.f, 0.f};
    EXPECT_EQ(board()->GetNearestEatSlot(middle), StatType::HP);
    EXPECT_EQ(board()->GetNearestEatSlot(middle + Vec3{0.25f, 0.f, 0.f}), StatType::Attack);
    EXPECT_EQ(board()->GetNearestEatSlot(SlotPos(6)), StatType::Undefined);
    auto [within, d] = board()->IsNearestEatSlot(StatType::HP, hp + Vec3{1.f, 0.f, 0.f});
    EXPECT_TRUE(within);
    EXPECT_FLOAT_EQ(d, 1.f);

    DropAt(SlotPos(0), middle);
    StepSeconds(0.2);
    EXPECT_NE(FoodIn(ZVConfig::CONST::SLOT_HP_ID), nullptr);

    // The Armor spot half a unit from slot 6: a drop right on slot 6 still feeds Armor.
    map()->armorSlot->transform().SetPosition(SlotPos(6) + Vec3{0.5f, 0.f, 0.f});
    EXPECT_EQ(board()->GetNearestSlotId(SlotPos(6)), 6);
    DropAt(SlotPos(1), SlotPos(6));
    StepSeconds(0.2);
    EXPECT_NE(FoodIn(ZVConfig::CONST::SLOT_ARMOR_ID), nullptr);
    EXPECT_EQ(FoodIn(6), nullptr);
}

TEST_F(TrainingControllerTest, NearestSlotReachesOnePointTwoAndTheLowerIdWinsATie) {
    BootWith({});
    // Slot 4 starts the second row: to its left there is no other slot.
    EXPECT_EQ(board()->GetNearestSlotId(SlotPos(4) + Vec3{-1.2f, 0.f, 0.f}), 4);
    EXPECT_EQ(board()->GetNearestSlotId(SlotPos(4) + Vec3{-1.25f, 0.f, 0.f}), -1);
    // Half-way between slots 1 and 2 (1.15 from each): slot 1.
    EXPECT_EQ(board()->GetNearestSlotId((SlotPos(1) + SlotPos(2)) * 0.5f), 1);
    EXPECT_EQ(board()->GetNearestSlotId({0.f, 8.f, 0.f}), -1);
}

struct DropCase {
    const char* name;
    const char* target;  // object name or x,y screen point for the real drag
    std::vector<std::pair<int, int>> board;  // (level, slot) afterwards, spawn order
};
// Names the case in test listings instead of printing its bytes (which hold addresses).
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name << " to " << c.target; }

class TrainingControllerDropTest : public BoardFixture, public ::testing::WithParamInterface<DropCase> {};

// A level-2 item in slot 0, another level-2 item in slot 1, a level-3 item in slot 2.
TEST_P(TrainingControllerDropTest, ADraggedLevelTwoItemLandsWhereItWasDropped) {
    BootWith({{2, 0}, {2, 1}, {3, 2}});
    const DropCase& c = GetParam();
    ASSERT_TRUE(Drag("food@0", c.target, 0.3));
    StepSeconds(0.3);
    EXPECT_THAT(OnBoard(), ::testing::ElementsAreArray(c.board));
    EXPECT_THAT(Stored(), ::testing::ElementsAreArray(c.board));
    EXPECT_EQ(board()->pickupFood(), nullptr);
    for (Food* f : board()->foods()) {
        EXPECT_TRUE(f->isMerge()) << f->gameObject().Name();
        EXPECT_EQ(f->gameObject().Name(), Food::ObjectName(f->model()->SlotId()));
        const Vec3 at = f->transform().Position(), slot = SlotPos(f->model()->SlotId());
        EXPECT_NEAR(at.x, slot.x, 1e-4f);
        EXPECT_NEAR(at.y, slot.y, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drops, TrainingControllerDropTest,
    ::testing::Values(DropCase{"MergeOnSameLevel", "slot@1", {{3, 1}, {3, 2}}},
                      DropCase{"SwapWithOtherLevel", "slot@2", {{2, 2}, {2, 1}, {3, 0}}},
                      DropCase{"MoveToEmptySlot", "slot@7", {{2, 7}, {2, 1}, {3, 2}}},
                      DropCase{"BackFromNowhere", "20,640", {{2, 0}, {2, 1}, {3, 2}}},
                      DropCase{"BackFromItsOwnSlot", "slot@0", {{2, 0}, {2, 1}, {3, 2}}}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return info.param.name; });

TEST_F(TrainingControllerTest, MergeShowsTheEffectForTwoSecondsAndWritesTheListWithoutTheTarget) {
    BootWith({{2, 0}, {2, 1}});
    DropAt(SlotPos(0), SlotPos(1));
    // The level rises and the target leaves the stored list at once, in one write; the landing adds none.
    EXPECT_EQ(FoodIn(1)->model()->Level(), 3);
    EXPECT_THAT(Stored(), ElementsAre(Pair(3, 1)));
    StepSeconds(0.2);
    EXPECT_THAT(Stored(), ElementsAre(Pair(3, 1)));
    EXPECT_EQ(engine().FindAll("MergeEffect").size(), 1u);
    StepSeconds(2.0);
    EXPECT_THAT(engine().FindAll("MergeEffect"), IsEmpty());
}

TEST_F(TrainingControllerTest, AMoveIsWrittenWhenItLandsAndAMoveOntoAnEatingSpotIsNot) {
    BootWith({{1, 0}, {2, 1}});
    DropAt(SlotPos(0), SlotPos(9));
    Step(2);
    EXPECT_THAT(Stored(), ElementsAre(Pair(1, 0), Pair(2, 1)));  // still in flight
    StepSeconds(0.15);
    EXPECT_THAT(Stored(), ElementsAre(Pair(1, 9), Pair(2, 1)));

    DropAt(SlotPos(1), map()->attackSlot->transform().Position());
    StepSeconds(0.2);
    ASSERT_NE(FoodIn(ZVConfig::CONST::SLOT_ATTACK_ID), nullptr);
    EXPECT_THAT(Stored(), ElementsAre(Pair(1, 9), Pair(2, 1)));
    StepSeconds(kFeedSeconds);
    EXPECT_THAT(Stored(), ElementsAre(Pair(1, 9)));
}

TEST_F(TrainingControllerTest, DraggingShowsEveryHintAndOnlyTheReachedSpotsHintNearIt) {
    BootWith({{1, 0}});
    auto shown = [this] {
        std::vector<bool> out;
        for (const auto& h : map()->goHints) out.push_back(h->ActiveSelf());
        return out;
    };
    EXPECT_THAT(shown(), ElementsAre(false, false, false));
    Touch(TouchEventType::Begin, SlotPos(0));
    Touch(TouchEventType::Drag, SlotPos(5));
    EXPECT_THAT(shown(), ElementsAre(true, true, true));
    Touch(TouchEventType::Drag, map()->armorSlot->transform().Position());
    EXPECT_THAT(shown(), ElementsAre(false, false, true));  // HP, Attack, Armor
    Touch(TouchEventType::Drag, SlotPos(5));
    Touch(TouchEventType::End, SlotPos(5));
    EXPECT_THAT(shown(), ElementsAre(false, false, false));
}

class TrainingControllerAutoMergeTest : public BoardFixture {
protected:
    void StartTimer() { models().userModel->BeginAutoMerge(); }
};

TEST_F(TrainingControllerAutoMergeTest, MergesLevelsTwoOneTwoOnePairByPairThenStops) {
    BootWith({{2, 0}, {1, 1}, {2, 2}, {1, 3}});
    StartTimer();
    board()->AutoMerge();
    EXPECT_TRUE(board()->isAutoMerge());

    // First the second level-2 item moves onto the first and becomes level 3 in slot 0.
    StepSeconds(0.2);
    EXPECT_THAT(OnBoard(), UnorderedElementsAre(Pair(3, 0), Pair(1, 1), Pair(1, 3)));
    // Then the second level-1 item moves onto the first and becomes level 2 in slot 1.
    StepSeconds(0.4);
    EXPECT_THAT(OnBoard(), UnorderedElementsAre(Pair(3, 0), Pair(2, 1)));
    EXPECT_TRUE(StepUntil([this] { return !board()->isAutoMerge(); }, 1.0));
    StepSeconds(0.5);
    EXPECT_THAT(OnBoard(), UnorderedElementsAre(Pair(3, 0), Pair(2, 1)));
    EXPECT_THAT(Stored(), UnorderedElementsAre(Pair(3, 0), Pair(2, 1)));
}

TEST_F(TrainingControllerAutoMergeTest, PairIsTheLastTwoIdleItemsOfTheFirstLevelThatHasTwo) {
    BootWith({{1, 0}, {2, 1}, {1, 2}, {2, 3}, {1, 4}});
    auto pair = board()->GetTurretCanMerge();
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0], FoodIn(4));
    EXPECT_EQ(pair[1], FoodIn(2));
    // Lifted items do not count: with slot 4 lifted, level 1 still has slots 0 and 2.
    FoodIn(4)->Pickup();
    pair = board()->GetTurretCanMerge();
    EXPECT_THAT(pair, ElementsAre(FoodIn(2), FoodIn(0)));
    FoodIn(2)->Pickup();
    EXPECT_THAT(board()->GetTurretCanMerge(), ElementsAre(FoodIn(3), FoodIn(1)));
}

TEST_F(TrainingControllerAutoMergeTest, DoesNothingWhileTheTimerIsOff) {
    BootWith({{1, 0}, {1, 1}});
    board()->AutoMerge();
    EXPECT_FALSE(board()->isAutoMerge());
    StepSeconds(0.5);
    EXPECT_EQ(board()->foods().size(), 2u);
}

TEST_F(TrainingControllerAutoMergeTest, ABoughtItemStartsItWhenItBecomesIdle) {
    BootWith({{1, 0}});
    StartTimer();
    ASSERT_NE(board()->SpawnRandomFood(), nullptr);
    EXPECT_FALSE(board()->isAutoMerge());  // still popping in
    StepSeconds(0.25);
    EXPECT_TRUE(board()->isAutoMerge());
    StepSeconds(1.0);
    EXPECT_THAT(OnBoard(), ElementsAre(Pair(2, 0)));
}

TEST_F(TrainingControllerAutoMergeTest, TouchesAreIgnoredWhileItRuns) {
    BootWith({{1, 0}, {1, 1}, {5, 2}});
    StartTimer();
    board()->AutoMerge();
    ASSERT_TRUE(board()->isAutoMerge());
    Food* lone = FoodIn(2);
    Touch(TouchEventType::Begin, SlotPos(2));
    EXPECT_EQ(board()->pickupFood(), nullptr);
    EXPECT_TRUE(lone->isMerge());
    // The real pointer path too: a drag of the level-5 item onto an empty slot moves nothing.
    ASSERT_TRUE(Drag("food@2", "slot@8", 0.2));
    StepSeconds(0.5);
    EXPECT_EQ(FoodIn(8), nullptr);
    EXPECT_EQ(lone->model()->SlotId(), 2);
    EXPECT_FALSE(board()->isAutoMerge());
    // Once it has stopped the board plays again.
    Touch(TouchEventType::Begin, SlotPos(2));
    EXPECT_EQ(board()->pickupFood(), lone);
}

TEST_F(TrainingControllerAutoMergeTest, AnItemHeldWhenItStartsGoesBackToItsSlot) {
    BootWith({{1, 0}, {1, 1}, {5, 2}});
    StartTimer();
    Food* held = FoodIn(2);
    Touch(TouchEventType::Begin, SlotPos(2));
    ASSERT_EQ(board()->pickupFood(), held);
    Touch(TouchEventType::Drag, SlotPos(8));
    board()->AutoMerge();
    ASSERT_TRUE(board()->isAutoMerge());
    EXPECT_EQ(board()->pickupFood(), nullptr);
    Touch(TouchEventType::End, SlotPos(8));  // ignored while the merge runs
    EXPECT_TRUE(StepUntil([this] { return !board()->isAutoMerge(); }, 2.0));
    StepSeconds(0.5);
    EXPECT_EQ(held->model()->SlotId(), 2);
    EXPECT_NEAR(held->transform().Position().x, SlotPos(2).x, 1e-3);
    EXPECT_NEAR(held->transform().Position().y, SlotPos(2).y, 1e-3);
    // Back on the board it can be picked up again.
    Touch(TouchEventType::Begin, SlotPos(2));
    EXPECT_EQ(board()->pickupFood(), held);
}

TEST_F(TrainingControllerTest, DestroyFoodByModelIgnoresAModelThatIsNotOnTheBoard) {
    BootWith({{1, 0}});
    FoodModel stranger(1, 0);
    board()->DestroyFood(&stranger);
    StepSeconds(0.1);
    EXPECT_EQ(board()->foods().size(), 1u);
    board()->DestroyFood(FoodIn(0)->model().get());
    Step();
    EXPECT_THAT(board()->foods(), IsEmpty());
    EXPECT_THAT(Stored(), IsEmpty());
    EXPECT_EQ(engine().Find("food@0"), nullptr);
}

TEST_F(TrainingControllerTest, LoadingAgainRebuildsTheBoardWithoutDoublingTouches) {
    BootWith({{1, 0}, {2, 1}});
    board()->Load();
    StepSeconds(0.3);
    EXPECT_EQ(engine().FindAll("food@0").size(), 1u);
    EXPECT_THAT(OnBoard(), ElementsAre(Pair(1, 0), Pair(2, 1)));
    ASSERT_TRUE(Drag("food@0", "slot@4", 0.2));
    StepSeconds(0.3);
    EXPECT_THAT(OnBoard(), ElementsAre(Pair(1, 4), Pair(2, 1)));
}

}  // namespace
}  // namespace Zorvale::testing
