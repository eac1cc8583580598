// FactoryController: when an upgrade is offered, what it costs (the row of the level being left), the
// top level, and a table with a gap. The fixture's factory table: 1 costs 10, 2 costs 20, 3 is the top.
#include "game/progression/FactoryController.h"

#include <gmock/gmock.h>

#include "framework/Singleton.h"
#include "tests/game/progression/ControllersFixture.h"

namespace Zorvale::testing {
namespace {

// Each test boots the game, puts a level and a piece count straight into the factory model, and
// checks what the controller answers or changes from there. Start has to come before Hold, since
// it boots the game and creates the controller. Hold changes the model without storing it, so a
// factory record appears only through an upgrade.
class FactoryControllerTest : public ControllersFixture {
protected:
    // Not part of SetUp, because a table replaced with WriteTable takes effect only at the next
    // Boot.
    void Start() {
        Boot();
        factory = Make<FactoryController>("FactoryController");
    }
    void Hold(int level, int pieces) {
        models().factoryModel->SetLevel(level);
        models().factoryModel->SetPieces(pieces);
    }

    FactoryController* factory = nullptr;
};

TEST_F(FactoryControllerTest, AnUpgradeIsOfferedWithEnoughPiecesBelowTheTopOnly) {
    Start();
    struct Case {
        int level, pieces, need;
        bool isMax, canUpgrade;
    };
    // One piece short, then exactly enough: 9 of 10 is refused and 10 of 10 accepted. The top
    // level still reports its own row's 30, so the refusal there comes from IsMaxLevel and not
    // from the price.
    const Case cases[] = {
        {1, 9, 10, false, false}, {1, 10, 10, false, true}, {2, 19, 20, false, false},
        {2, 50, 20, false, true}, {3, 1000, 30, true, false},  // the top, however many pieces
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", pieces " << c.pieces);
        Hold(c.level, c.pieces);
        EXPECT_EQ(factory->GetPiecesNeedUpgrade(), c.need);
        EXPECT_EQ(factory->IsMaxLevel(), c.isMax);
        EXPECT_EQ(factory->CanUpgradeFactory(), c.canUpgrade);
    }
}

TEST_F(FactoryControllerTest, UpgradeSpendsTheCostOfTheLevelLeftAndWritesTheFactory) {
    Start();
    Hold(1, 25);
    // Listening starts after Hold, so the log holds the upgrade's own two changes, level first.
    EventLog events;
    events.Listen(game(), FactoryModel::dataChangedEvent);
    factory->UpgradeFactory();
    EXPECT_THAT(events.entries,
                ::testing::ElementsAre("FactoryModel.dataChanged:Level", "FactoryModel.dataChanged:Pieces"));
    EXPECT_EQ(models().factoryModel->Level(), 2);
    EXPECT_EQ(models().factoryModel->Pieces(), 15);  // level 1's 10, not level 2's 20
    EXPECT_EQ(RecordJson("KLO_MVC_FACTORYMODEL"), (nlohmann::json{{"_level", 2}, {"_pieces", 15}}));

    Hold(2, 20);
    factory->UpgradeFactory();
    EXPECT_EQ(models().factoryModel->Level(), 3);
    EXPECT_EQ(models().factoryModel->Pieces(), 0);
    EXPECT_TRUE(factory->IsMaxLevel());
    EXPECT_FALSE(factory->CanUpgradeFactory());
}

TEST_F(FactoryControllerTest, ALevelWithoutARowIsLoggedAndNeverUpgradesForFree) {
    // Level 2 lies below the highest row, 4, so only the missing row can refuse the upgrade.
    WriteTable("Export_Factory", "lv,pieces\n1,10\n3,30\n4,40\n");
    Start();
    Hold(2, 500);
    engine::LogCapture capture;
    // The cost of a missing row reads as 0, which 500 pieces would cover in a plain comparison.
    EXPECT_EQ(factory->GetPiecesNeedUpgrade(), 0);
    EXPECT_FALSE(factory->CanUpgradeFactory());
    factory->UpgradeFactory();
    EXPECT_TRUE(capture.ContainsError("Export_Factory has no row for level 2"));
    EXPECT_EQ(models().factoryModel->Level(), 2);
    EXPECT_EQ(models().factoryModel->Pieces(), 500);
    EXPECT_EQ(Record("KLO_MVC_FACTORYMODEL"), "<none>");
}

}  // namespace
}  // namespace Zorvale::testing
