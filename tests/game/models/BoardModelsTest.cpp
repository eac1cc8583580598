// The board models: food list identity and order, loaded boards that cannot hold an item, credits,
// the factory and the round's free rolls.
#include "game/models/FoodListModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/models/CurrencyModel.h"
#include "game/models/FactoryModel.h"
#include "game/models/InGameModel.h"
#include "tests/game/models/ModelsFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts each test with booted models and a log of their change events. Tests of loading put a
// record in the store, call Boot again and then read the result through models().
class BoardModelsTest : public ModelsFixture {
protected:
    void SetUp() override {
        ModelsFixture::SetUp();
        // Boot comes before the listeners are added, so anything announced during this first load
        // stays out of events.
        Boot();
        for (const auto* type : {&FoodModel::dataChangedEvent, &FoodListModel::dataChangedEvent,
                                 &CurrencyModel::dataChangedEvent, &FactoryModel::dataChangedEvent,
                                 &InGameModel::dataChangedEvent})
            events.Listen(game(), *type);
    }
    // Gives (level, slot) pairs in list order, so a comparison checks the order of the items along
    // with their contents.
    std::vector<std::pair<int, int>> Board() const {
        std::vector<std::pair<int, int>> items;
        for (const auto& f : models().foodListModel->FoodList()) items.emplace_back(f->Level(), f->SlotId());
        return items;
    }
    EventLog events;
};

TEST_F(BoardModelsTest, AddAndRemoveAnnounceWithoutWritingAndRemoveGoesByIdentity) {
    FoodListModel& list = *models().foodListModel;
    auto a = std::make_shared<FoodModel>(2, 5);
    auto b = std::make_shared<FoodModel>(2, 6);
    list.AddFood(a);
    list.AddFood(b);
    // The lookup goes by slot and returns the very object that was added, not a copy.
    EXPECT_EQ(list.GetFood(6), b.get());
    EXPECT_EQ(list.GetFood(7), nullptr);

    // An equal item that is not in the list removes nothing, and still announces.
    FoodModel twin(2, 5);
    list.RemoveFood(&twin);
    EXPECT_EQ(Board(), (std::vector<std::pair<int, int>>{{2, 5}, {2, 6}}));
    // The pointer of the listed item itself does remove it; the item on slot 6 stays, though it
    // has the same level.
    list.RemoveFood(a.get());
    EXPECT_EQ(Board(), (std::vector<std::pair<int, int>>{{2, 6}}));
    // Four calls make four entries, including the removal of the twin that changed nothing.
    EXPECT_THAT(events.entries, ElementsAre("FoodListModel.dataChanged:AddFood", "FoodListModel.dataChanged:AddFood",
                                            "FoodListModel.dataChanged:RemoveFood",
                                            "FoodListModel.dataChanged:RemoveFood"));
    // Still no record after four changes: the list reaches the store when it is written, as the
    // next step does.
    EXPECT_EQ(Record("KLO_MVC_FOODLISTMODEL"), "<none>");

    models().WriteModel<FoodListModel>();
    EXPECT_EQ(Record("KLO_MVC_FOODLISTMODEL"), R"({"_models":[{"_level":2,"_slotId":6}]})");
}

TEST_F(BoardModelsTest, FoodSettersAnnounceOnlyChanges) {
    FoodModel food(3, 1);
    // This item belongs to no list, so the test itself hands it the game whose events are being
    // logged.
    food.SetApp(&game());
    // Level 3 and slot 1 are the values it was built with, so neither call is a change.
    food.SetLevel(3);
    food.SetSlotId(1);
    EXPECT_THAT(events.entries, IsEmpty());
    food.SetLevel(4);
    food.SetSlotId(9);
    food.SetSlotId(9);
    EXPECT_THAT(events.entries, ElementsAre("FoodModel.dataChanged:Level", "FoodModel.dataChanged:SlotId"));
}

// An item that cannot keep its slot was paid for: it moves to a free slot; only what is no item (no level,
// no entry) or finds the board full is left out.
TEST_F(BoardModelsTest, LoadedBoardMovesMisplacedItemsToFreeSlots) {
    store().SetString("KLO_MVC_FOODLISTMODEL",
                      R"({"_models":[{"_level":3,"_slotId":4},{"_level":1,"_slotId":12},{"_level":2,"_slotId":4},)"
                      R"({"_level":0,"_slotId":2},{"_level":5,"_slotId":-1},{"_level":6,"_slotId":0},null]})");
    engine::LogCapture capture;
    Boot();
    // Items with a valid slot keep it, even when listed late: level 6 stays on 0. The misplaced
    // ones then take the lowest free slots in record order, so levels 1, 2 and 5 go to 1, 2 and 3.
    // Slot 2 is free because its level 0 entry is no item. The list order stays that of the
    // record.
    EXPECT_EQ(Board(), (std::vector<std::pair<int, int>>{{3, 4}, {1, 1}, {2, 2}, {5, 3}, {6, 0}}));
    EXPECT_TRUE(capture.ContainsError("the food of level 2 from slot 4 moves to the free slot 2"));
    EXPECT_TRUE(capture.ContainsError("slot 12 is not a board slot"));
    EXPECT_TRUE(capture.ContainsError("slot -1 is not a board slot"));
    EXPECT_TRUE(capture.ContainsError("slot 4 holds a second food"));
    EXPECT_TRUE(capture.ContainsError("the food in slot 2 has level 0"));
    EXPECT_TRUE(capture.ContainsError("empty food entry"));
    // The next write keeps the board that loaded.
    models().WriteModel<FoodListModel>();
    EXPECT_EQ(Record("KLO_MVC_FOODLISTMODEL"),
              R"({"_models":[{"_level":3,"_slotId":4},{"_level":1,"_slotId":1},{"_level":2,"_slotId":2},)"
              R"({"_level":5,"_slotId":3},{"_level":6,"_slotId":0}]})");
}

TEST_F(BoardModelsTest, AMisplacedItemIsLeftOutOnlyWhenTheBoardIsFull) {
    std::string record = R"({"_models":[)";
    // Fills slots 0 to 11, the whole board, with food of level 1, so the level 4 item added next
    // is the second on slot 7 and has nowhere to go.
    for (int slot = 0; slot < 12; ++slot) record += R"({"_level":1,"_slotId":)" + std::to_string(slot) + "},";
    record += R"({"_level":4,"_slotId":7}]})";
    store().SetString("KLO_MVC_FOODLISTMODEL", record);
    engine::LogCapture capture;
    Boot();
    // The item left out is the late one; the twelve that held their slots are not pushed aside.
    EXPECT_EQ(Board().size(), 12u);
    EXPECT_TRUE(capture.ContainsError("the food of level 4 from slot 7 finds no free board slot"));
}

TEST_F(BoardModelsTest, ItemsOnTheirWayIntoThePetKeepTheirEatingSpot) {
    // Saved mid-meal: two items on the HP spot and one each on Attack and Armor; one on a made-up spot
    // goes to the board.
    store().SetString("KLO_MVC_FOODLISTMODEL",
                      R"({"_models":[{"_level":2,"_slotId":100},{"_level":3,"_slotId":100},)"
                      R"({"_level":1,"_slotId":101},{"_level":1,"_slotId":102},{"_level":1,"_slotId":103}]})");
    engine::LogCapture capture;
    Boot();
    // Both items on 100 stay, since an eating spot may hold more than one, unlike a board slot.
    // The items on eating spots use up no board slot, so the one from 103 gets slot 0.
    EXPECT_EQ(Board(), (std::vector<std::pair<int, int>>{{2, 100}, {3, 100}, {1, 101}, {1, 102}, {1, 0}}));
    EXPECT_TRUE(capture.ContainsError("slot 103 is not a board slot or an eating spot"));
}

TEST_F(BoardModelsTest, CreditsAnnounceChangesAndAreEnoughFromOne) {
    CurrencyModel& currency = *models().currencyModel;
    // A fresh model already holds 60, so this set is no change and announces nothing.
    currency.SetFoodCreate(60);
    EXPECT_THAT(events.entries, IsEmpty());
    currency.SetFoodCreate(1);
    // One credit is the smallest amount that is enough; the check at 0 below marks the other side.
    EXPECT_TRUE(currency.IsEnoughFoodCreate());
    currency.SetFoodCreate(0);
    EXPECT_FALSE(currency.IsEnoughFoodCreate());
    EXPECT_THAT(events.entries, ElementsAre("CurrencyModel.dataChanged:FoodCreate", "CurrencyModel.dataChanged:FoodCreate"));
    models().WriteModel<CurrencyModel>();
    EXPECT_EQ(Record("KLO_MVC_CURRENCYMODEL"), R"({"_foodCreate":0})");
}

TEST_F(BoardModelsTest, FactoryAnnouncesChangesAndAStoredLevelBelowOneIsRepaired) {
    FactoryModel& factory = *models().factoryModel;
    // Level 1 and 0 pieces are the starting values, so only the two sets after them are announced.
    factory.SetLevel(1);
    factory.SetPieces(0);
    factory.SetLevel(2);
    factory.SetPieces(15);
    EXPECT_THAT(events.entries, ElementsAre("FactoryModel.dataChanged:Level", "FactoryModel.dataChanged:Pieces"));

    store().SetString("KLO_MVC_FACTORYMODEL", R"({"_level":0,"_pieces":8})");
    engine::LogCapture capture;
    Boot();
    EXPECT_EQ(models().factoryModel->Level(), 1);
    // Repairing the level leaves the pieces of the same record alone.
    EXPECT_EQ(models().factoryModel->Pieces(), 8);
    EXPECT_TRUE(capture.ContainsError("FactoryModel: level 0"));
}

// One stored record and what must come of it. A null error means the record has to load without
// any error being logged.
struct StoredValueCase {
    const char* key;
    const char* record;
    // Takes the manager as an argument because the value is read after each Boot, not when the
    // case is built.
    std::function<int(const ModelManager&)> value;
    int expected;
    const char* error;
};

// Counts a player cannot hold below zero, and levels no table row describes, are put back to the
// nearest playable value and logged with the model, the field and the value.
TEST_F(BoardModelsTest, StoredCountsAndLevelsOutsideWhatPlayCanReachAreMended) {
    const auto credits = [](const ModelManager& m) { return m.currencyModel->FoodCreate(); };
    const auto pieces = [](const ModelManager& m) { return m.factoryModel->Pieces(); };
    const auto factoryLevel = [](const ModelManager& m) { return m.factoryModel->Level(); };
    // An item that was dropped instead of mended shows up as -1, and front() is not called on an
    // empty list.
    const auto firstFood = [](const ModelManager& m) {
        return m.foodListModel->FoodList().empty() ? -1 : m.foodListModel->FoodList().front()->Level();
    };
    const std::vector<StoredValueCase> cases{
        {"KLO_MVC_CURRENCYMODEL", R"({"_foodCreate":-5})", credits, 0,
         "CurrencyModel: _foodCreate -5 in the record is negative; it starts at 0"},
        {"KLO_MVC_CURRENCYMODEL", R"({"_foodCreate":-2147483648})", credits, 0, "_foodCreate -2147483648"},
        {"KLO_MVC_CURRENCYMODEL", R"({"_foodCreate":0})", credits, 0, nullptr},
        {"KLO_MVC_CURRENCYMODEL", R"({"_foodCreate":2147483647})", credits, 2147483647, nullptr},
        {"KLO_MVC_FACTORYMODEL", R"({"_level":2,"_pieces":-1})", pieces, 0,
         "FactoryModel: _pieces -1 in the record is negative; it starts at 0"},
        {"KLO_MVC_FACTORYMODEL", R"({"_level":2,"_pieces":7})", pieces, 7, nullptr},
        // The fixture's factory table tops out at level 3.
        {"KLO_MVC_FACTORYMODEL", R"({"_level":2147483647,"_pieces":0})", factoryLevel, 3,
         "FactoryModel: _level 2147483647 in the record is past the top of Export_Factory; it becomes 3"},
        {"KLO_MVC_FACTORYMODEL", R"({"_level":3,"_pieces":0})", factoryLevel, 3, nullptr},
        // Its food table tops out at level 14.
        {"KLO_MVC_FOODLISTMODEL", R"({"_models":[{"_level":2147483647,"_slotId":5}]})", firstFood, 14,
         "FoodListModel: the food in slot 5 has _level 2147483647, past the top of Export_Food; it becomes 14"},
        {"KLO_MVC_FOODLISTMODEL", R"({"_models":[{"_level":14,"_slotId":5}]})", firstFood, 14, nullptr},
    };
    // Each case goes round twice: plant the record, boot and check, write everything, then boot
    // and check again. A repair that was not stored, or that itself needed repair, would fail the
    // second time.
    for (const StoredValueCase& c : cases) {
        store().SetString(c.key, c.record);
        // Opened before Boot, because the errors are logged while the record loads.
        engine::LogCapture capture;
        Boot();
        EXPECT_EQ(c.value(models()), c.expected) << c.record;
        if (c.error) {
            EXPECT_TRUE(capture.ContainsError(c.error)) << c.record;
        } else {
            EXPECT_THAT(capture.Errors(), IsEmpty()) << c.record;
        }
        // What was mended is what the next write keeps, and it loads again without a word.
        models().WriteAll();
        // A separate capture is needed, as the first one already holds the errors of the mending.
        engine::LogCapture again;
        Boot();
        EXPECT_EQ(c.value(models()), c.expected) << c.record;
        EXPECT_THAT(again.Errors(), IsEmpty()) << c.record;
        // The next case may be about another model, so this record must not carry over into it.
        store().SetString(c.key, "");
    }
}

TEST_F(BoardModelsTest, RollsAreFreeBelowThree) {
    InGameModel& inGame = *models().inGameModel;
    // The number counts rolls already made: after 0, 1 or 2 the next one is free, and from 3 on it
    // is not.
    const std::vector<std::pair<int, bool>> cases{{0, true}, {1, true}, {2, true}, {3, false}, {4, false}};
    for (const auto& [rolls, free] : cases) {
        inGame.SetRollAmountInPhase(rolls);
        EXPECT_EQ(inGame.IsRollDiceFree(), free) << rolls;
    }
    // 0 is the start value, so the first set announces nothing.
    EXPECT_EQ(events.entries.size(), 4u);
    // Five values were set but only four were changes; this entry belongs to the step from 0 to 1.
    EXPECT_EQ(events.entries.front(), "InGameModel.dataChanged:RollAmountInPhase");
}

TEST_F(BoardModelsTest, NoPickedUpFoodAtStartAndClearingItAgainAnnouncesNothing) {
    InGameModel& inGame = *models().inGameModel;
    EXPECT_EQ(inGame.PickupFood(), nullptr);
    inGame.SetPickupFood(nullptr);
    // An empty reference counts as no food, just like nullptr, so neither call differs from the
    // start state.
    inGame.SetPickupFood(engine::Ref<Food>());
    EXPECT_THAT(events.entries, IsEmpty());
    models().WriteModel<InGameModel>();
    // Neither the picked-up food nor the roll count appears in the record, so the store does not
    // carry them over to a later load.
    EXPECT_EQ(Record("KLO_MVC_INGAMEMODEL"), "{}");
}

}  // namespace
}  // namespace Zorvale::testing
