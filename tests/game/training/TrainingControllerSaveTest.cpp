// The merge board as a kill would see it: every committed food list and every frame of the board in
// memory hold at most one item per board slot, through swaps, moves in flight, purchases during them,
// drops onto slots that a moving item holds, and the automatic merge; a restart brings back the same board.
#include "game/training/TrainingController.h"

#include <gmock/gmock.h>

#include <map>
#include <ostream>
#include <string>

#include "game/scenes/GameScenes.h"
#include "tests/game/CommitWatch.h"
#include "tests/game/training/BoardFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

class TrainingControllerSaveTest : public BoardFixture {
protected:
    // "" when no board slot holds two items in memory, else the slot.
    std::string MemoryFault() const {
        std::map<int, int> held;
        for (Food* f : board()->foods()) {
            const int slot = f->model()->SlotId();
            if (slot < ZVConfig::CONST::BOARD_SLOT_COUNT && ++held[slot] == 2)
                return "two items on slot " + std::to_string(slot) + " in memory";
        }
        return "";
    }
    // Steps frame by frame, failing on the first frame whose board doubles a slot.
    void StepChecked(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            Step();
            const std::string fault = MemoryFault();
            ASSERT_EQ(fault, "") << "frame " << i;
        }
    }
    void Restart() {
        GameScenes::Restart(engine());
        ASSERT_TRUE(StepUntil(
            [this] { return engine().scenes().ActiveScene() == "scn_Game" && !engine().Find("PopupLoading") && board(); },
            5.0));
        StepSeconds(0.5);
    }
    int Credits() const { return models().currencyModel->FoodCreate(); }
};

TEST_F(TrainingControllerSaveTest, ASwapIsCommittedOnceWithBothItemsInTheirNewSlots) {
    BootWith({{1, 0}, {2, 1}});
    CommitWatch watch(store());
    ASSERT_TRUE(Drag("food@0", "slot@1", 0.3));
    // In flight nothing has moved, in memory or on disk.
    Step(2);
    EXPECT_THAT(OnBoard(), ElementsAre(Pair(1, 0), Pair(2, 1)));
    EXPECT_EQ(watch.Commits(), 0);
    StepChecked(0.3);
    EXPECT_THAT(OnBoard(), ElementsAre(Pair(1, 1), Pair(2, 0)));
    EXPECT_THAT(Stored(), ElementsAre(Pair(1, 1), Pair(2, 0)));
    EXPECT_EQ(watch.Commits(), 1);
    EXPECT_THAT(watch.faults(), IsEmpty()) << watch.Report();
    for (Food* f : board()->foods()) EXPECT_TRUE(f->isMerge()) << f->gameObject().Name();
    EXPECT_NE(engine().Find("food@0"), nullptr);
    EXPECT_NE(engine().Find("food@1"), nullptr);

    Restart();
    EXPECT_THAT(OnBoard(), ElementsAre(Pair(1, 1), Pair(2, 0)));
}

// The script of the report: a quick drag onto an empty slot, and a purchase while the item still flies.
TEST_F(TrainingControllerSaveTest, ABuyWhileAMovedItemFliesTakesNeitherTheSlotItLeavesNorTheSlotItHeadsTo) {
    BootWith({{1, 0}});
    const int credits = Credits();
    CommitWatch watch(store());
    const auto script = RunScript("drag slot@0 slot@1 0.05\ntap btnCreateFood\n");
    ASSERT_EQ(script.exitCode, 0) << script.message;
    StepChecked(0.5);
    EXPECT_THAT(OnBoard(), UnorderedElementsAre(Pair(1, 1), Pair(1, 2)));
    EXPECT_THAT(Stored(), UnorderedElementsAre(Pair(1, 1), Pair(1, 2)));
    EXPECT_EQ(Credits(), credits - 1);
    EXPECT_THAT(watch.faults(), IsEmpty()) << watch.Report();
    EXPECT_EQ(watch.Commits(), 2);  // the move and the purchase

    Restart();
    EXPECT_THAT(OnBoard(), UnorderedElementsAre(Pair(1, 1), Pair(1, 2)));
    EXPECT_EQ(Credits(), credits - 1);
}

struct FlightCase {
    const char* name;
    std::vector<SeedFood> seed;
    int from, to;                                 // the first drop, still in flight at the purchase
    std::vector<std::pair<int, int>> afterBuy;    // the board once everything has landed
};

void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }

class TrainingControllerFlightTest : public TrainingControllerSaveTest,
                                     public ::testing::WithParamInterface<FlightCase> {};

TEST_P(TrainingControllerFlightTest, ABuyDuringTheFlightLandsOnAFreeSlot) {
    const FlightCase& c = GetParam();
    BootWith(c.seed);
    CommitWatch watch(store());
    DropAt(SlotPos(c.from), SlotPos(c.to));
    Step();
    ASSERT_NE(board()->SpawnRandomFood(), nullptr);
    EXPECT_EQ(MemoryFault(), "");
    StepChecked(0.5);
    EXPECT_THAT(OnBoard(), UnorderedElementsAreArray(c.afterBuy));
    EXPECT_THAT(Stored(), UnorderedElementsAreArray(c.afterBuy));
    EXPECT_THAT(watch.faults(), IsEmpty()) << watch.Report();
}

INSTANTIATE_TEST_SUITE_P(
    Flights, TrainingControllerFlightTest,
    ::testing::Values(
        // Slot 0 is still held by the flying item and slot 1 is where it lands.
        FlightCase{"MoveToAnEmptySlot", {{1, 0}}, 0, 1, {{1, 1}, {1, 2}}},
        // Both swapped items hold both slots until they land.
        FlightCase{"Swap", {{1, 0}, {2, 1}}, 0, 1, {{1, 1}, {2, 0}, {1, 2}}},
        // The merged item holds the target's slot at once; the slot it leaves is free.
        FlightCase{"Merge", {{2, 0}, {2, 1}}, 0, 1, {{3, 1}, {1, 0}}}),
    [](const ::testing::TestParamInfo<FlightCase>& info) { return info.param.name; });

TEST_F(TrainingControllerSaveTest, TheBoardIsFullWhileTheOnlyFreeSlotIsTheOneAnItemHeadsTo) {
    std::vector<SeedFood> seed;
    for (int slot = 0; slot < 11; ++slot) seed.push_back({1 + slot % 2, slot});  // no neighbour of equal level
    BootWith(seed);
    DropAt(SlotPos(0), SlotPos(11));
    Step();
    EXPECT_EQ(board()->GetEmptySlot(), -1);
    const int credits = Credits();
    ASSERT_TRUE(Tap("btnCreateFood"));
    EXPECT_EQ(Credits(), credits);  // nothing bought, nothing paid
    EXPECT_EQ(board()->foods().size(), 11u);
    StepSeconds(0.2);
    EXPECT_EQ(board()->GetEmptySlot(), 0);
}

struct BusyCase {
    const char* name;
    int droppedLevel;  // the second item, in slot 2, dropped while the first (level 1, slot 0 -> 5) flies
    int target;        // where it is dropped
};

void PrintTo(const BusyCase& c, std::ostream* os) { *os << c.name; }

class TrainingControllerBusySlotTest : public TrainingControllerSaveTest,
                                       public ::testing::WithParamInterface<BusyCase> {};

TEST_P(TrainingControllerBusySlotTest, ADropOntoASlotThatAMovingItemHoldsOrHeadsToSendsTheItemBack) {
    const BusyCase& c = GetParam();
    BootWith({{1, 0}, {c.droppedLevel, 2}});
    CommitWatch watch(store());
    DropAt(SlotPos(0), SlotPos(5));
    Step();
    DropAt(SlotPos(2), SlotPos(c.target));
    EXPECT_EQ(MemoryFault(), "");
    StepChecked(0.5);
    EXPECT_THAT(OnBoard(), ElementsAre(Pair(1, 5), Pair(c.droppedLevel, 2)));
    EXPECT_THAT(Stored(), ElementsAre(Pair(1, 5), Pair(c.droppedLevel, 2)));
    EXPECT_THAT(watch.faults(), IsEmpty()) << watch.Report();
    for (Food* f : board()->foods()) {
        EXPECT_TRUE(f->isMerge()) << f->gameObject().Name();
        EXPECT_NEAR(f->transform().Position().x, SlotPos(f->model()->SlotId()).x, 1e-4f);
        EXPECT_NEAR(f->transform().Position().y, SlotPos(f->model()->SlotId()).y, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Drops, TrainingControllerBusySlotTest,
                         ::testing::Values(BusyCase{"OntoWhereItHeads", 2, 5},
                                           BusyCase{"OntoTheSlotItLeavesWithAnotherLevel", 2, 0},
                                           BusyCase{"OntoTheSlotItLeavesWithItsLevel", 1, 0}),
                         [](const ::testing::TestParamInfo<BusyCase>& info) { return info.param.name; });

TEST_F(TrainingControllerSaveTest, BuyingThroughoutTheAutomaticMergeNeverDoublesASlotAndEveryCreditBuysAnItem) {
    BootWith({{1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {1, 6}, {3, 7}});
    const int credits = Credits();
    CommitWatch watch(store());
    // No committed state holds an item whose credit is not yet spent (merges only lower the sum).
    const int start = credits + 8;
    watch.rule = [&](const engine::PreferenceStore& s) -> std::string {
        const int stored = static_cast<int>(CommitWatch::Field(s, "KLO_MVC_CURRENCYMODEL", "_foodCreate"));
        const int items = static_cast<int>(CommitWatch::Board(s).size());
        return stored + items > start ? "an item without its credit: " + s.GetString(CommitWatch::kFoodKey) : "";
    };
    models().userModel->BeginAutoMerge();
    board()->AutoMerge();
    ASSERT_TRUE(board()->isAutoMerge());
    for (int i = 0; i < 150; ++i) {
        if (i % 3 == 0) {
            ASSERT_TRUE(Tap("btnCreateFood"));
        }
        Step();
        ASSERT_EQ(MemoryFault(), "") << "frame " << i;
    }
    // The items bought last merge too; then the board rests.
    for (int i = 0; i < 600 && board()->isAutoMerge(); ++i) {
        Step();
        ASSERT_EQ(MemoryFault(), "") << "settling, frame " << i;
    }
    ASSERT_FALSE(board()->isAutoMerge());
    StepChecked(0.3);
    EXPECT_THAT(watch.faults(), IsEmpty()) << watch.Report();
    EXPECT_EQ(CommitWatch::BoardFault(store().GetString(kFoodKey)), "");
    EXPECT_EQ(Stored(), OnBoard());
    EXPECT_LT(Credits(), credits);

    const auto before = OnBoard();
    Restart();
    EXPECT_THAT(OnBoard(), UnorderedElementsAreArray(before));
}

// What a move meets when the board changes under it: a swap partner destroyed in flight lets the other
// item land alone; a board loaded again forgets the moves of the old one; a slot taken by other means
// keeps the moving item where its model is, logged, instead of doubling the slot.
TEST_F(TrainingControllerSaveTest, ASwapPartnerDestroyedInFlightLetsTheOtherItemLandAlone) {
    BootWith({{1, 0}, {2, 1}});
    CommitWatch watch(store());
    DropAt(SlotPos(0), SlotPos(1));
    Step();
    const FoodModel* partner = FoodIn(1)->model().get();
    board()->DestroyFood(partner);
    StepChecked(0.3);
    EXPECT_THAT(OnBoard(), ElementsAre(Pair(1, 1)));
    EXPECT_THAT(Stored(), ElementsAre(Pair(1, 1)));
    EXPECT_TRUE(board()->foods()[0]->isMerge());
    EXPECT_THAT(watch.faults(), IsEmpty()) << watch.Report();
}

TEST_F(TrainingControllerSaveTest, LoadingTheBoardAgainDuringASwapBringsBackTheStoredBoard) {
    BootWith({{1, 0}, {2, 1}});
    CommitWatch watch(store());
    DropAt(SlotPos(0), SlotPos(1));
    Step();
    board()->Load();
    StepChecked(0.5);
    EXPECT_THAT(OnBoard(), ElementsAre(Pair(1, 0), Pair(2, 1)));
    EXPECT_THAT(Stored(), ElementsAre(Pair(1, 0), Pair(2, 1)));
    EXPECT_EQ(watch.Commits(), 0);
    // Nothing of the old moves is left holding a slot.
    EXPECT_EQ(board()->GetEmptySlot(), 2);
    EXPECT_FALSE(board()->IsSlotBusy(0));
    EXPECT_FALSE(board()->IsSlotBusy(1));
}

TEST_F(TrainingControllerSaveTest, ASlotTakenUnderAMoveKeepsTheItemInItsOwnSlotAndIsLogged) {
    BootWith({{1, 0}, {2, 3}});
    DropAt(SlotPos(0), SlotPos(5));
    Step();
    EXPECT_TRUE(board()->IsSlotBusy(5));
    // Not something the board does itself: the list changed behind its back.
    FoodIn(3)->model()->SetSlotId(5);
    engine::LogCapture log;
    CommitWatch watch(store());
    StepChecked(0.3);
    EXPECT_TRUE(log.ContainsError("board slot 5 was taken during a move; the item stays in slot 0"));
    EXPECT_THAT(OnBoard(), ElementsAre(Pair(1, 0), Pair(2, 5)));
    Food* stayed = FoodIn(0);
    ASSERT_NE(stayed, nullptr);
    EXPECT_TRUE(stayed->isMerge());
    EXPECT_NEAR(stayed->transform().Position().x, SlotPos(0).x, 1e-4f);
    EXPECT_NEAR(stayed->transform().Position().y, SlotPos(0).y, 1e-4f);
    EXPECT_EQ(watch.Commits(), 0);
}

}  // namespace
}  // namespace Zorvale::testing
