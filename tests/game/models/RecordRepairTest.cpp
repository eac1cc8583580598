// A returning player whose stored record holds one damaged value: the real game starts with everything
// else the record holds, says what it repaired, and keeps the original text in the store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/models/ModelManager.h"
#include "game/shell/PopupManager.h"
#include "tests/game/training/TrainingFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;

const std::string kPets = "KLO_MVC_PETLISTMODEL";
const std::string kFood = "KLO_MVC_FOODLISTMODEL";

// Where the n-th damaged record of key is kept, written out as the store holds it.
std::string Backup(const std::string& key, int n) { return key + ".damaged." + std::to_string(n); }

std::string PetRecord(const std::string& lvHp) {
    std::string record = R"({"_models":[{"_petId":"Pet3","_slotId":0,"_lvHp":)";
    record.append(lvHp).append(R"(,"_lvAttack":4,"_lvArmor":5,"_expHp":12.5,"_expAttack":7,"_expArmor":3}],)");
    record.append(R"("_currentSlotId":0})");
    return record;
}

class RecordRepairTest : public TrainingFixture {
protected:
    // Starts the game on the store as it stands, up to a running training scene.
    void StartOnStore() {
        BootToTraining();
        Step(2);
    }
    bool ChoiceShown() const { return game()->popupManager()->IsShowing(PopupType::ChoosePet); }
    // Every backup of key, in order.
    std::vector<std::string> Backups(const std::string& key) {
        std::vector<std::string> kept;
        for (int n = 1; store().HasKey(Backup(key, n)); ++n)
            kept.push_back(store().GetString(Backup(key, n)));
        return kept;
    }
};

struct LevelCase {
    const char* stored;  // the JSON text of the damaged _lvHp
    int level;           // the level the pet plays with
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << "_lvHp " << c.stored; }

class DamagedPetLevelTest : public RecordRepairTest, public ::testing::WithParamInterface<LevelCase> {};

// The whole pet list used to be thrown away for one such value: the pet choice appeared and choosing a
// pet wrote over the stored one for good.
TEST_P(DamagedPetLevelTest, KeepsThePetAndItsOtherValuesAndTheOriginalText) {
    const LevelCase& c = GetParam();
    const std::string original = PetRecord(c.stored);
    store().SetString(kPets, original);
    engine::LogCapture capture;
    StartOnStore();

    EXPECT_FALSE(ChoiceShown());
    ASSERT_EQ(models().petListModel->PetList().size(), 1u);
    const PetModel& kept = pet();
    EXPECT_EQ(kept.PetId(), "Pet3");
    EXPECT_EQ(kept.LvHp(), c.level);
    EXPECT_EQ(kept.LvAttack(), 4);
    EXPECT_EQ(kept.LvArmor(), 5);
    EXPECT_EQ(kept.ExpHp(), 12.5);
    EXPECT_EQ(kept.ExpAttack(), 7);
    EXPECT_EQ(kept.ExpArmor(), 3);
    EXPECT_NE(ShapeName(), "");  // the pet is on the scene
    EXPECT_TRUE(capture.ContainsError(kPets + ": _models[0]._lvHp = " + c.stored)) << ::testing::PrintToString(
        capture.Errors());

    // Playing on writes the repaired record; the original text stays in the store.
    models().WriteAll();
    EXPECT_NE(store().GetString(kPets), original);
    EXPECT_THAT(Backups(kPets), ElementsAre(original));

    // The repaired record is sound: the next start reads it without a word and keeps the backup.
    capture.Clear();
    Restart();
    EXPECT_EQ(pet().LvHp(), c.level);
    EXPECT_EQ(pet().LvAttack(), 4);
    EXPECT_FALSE(capture.Contains(kPets)) << ::testing::PrintToString(capture.Errors());
    EXPECT_THAT(Backups(kPets), ElementsAre(original));
}

INSTANTIATE_TEST_SUITE_P(Values, DamagedPetLevelTest,
                         ::testing::Values(LevelCase{"3.0", 3},  // a whole real number is the level itself
                                           LevelCase{"true", 1},  // the rest take a fresh pet's level
                                           LevelCase{R"("x")", 1}, LevelCase{"99999999999", 1},
                                           LevelCase{"-3000000000", 1}, LevelCase{"2.5", 1},
                                           LevelCase{"null", 1}, LevelCase{"[3]", 1}));

TEST_F(RecordRepairTest, AFoodListWithOneDamagedEntryKeepsTheOtherItems) {
    store().SetString(kPets, PetRecord("2"));
    const std::string original =
        R"({"_models":[{"_level":2,"_slotId":1},{"_level":"big","_slotId":2},7,{"_level":3,"_slotId":4.0},)"
        R"({"_level":1,"_slotId":6}]})";
    store().SetString(kFood, original);
    engine::LogCapture capture;
    StartOnStore();

    std::vector<std::pair<int, int>> items;
    for (const auto& food : models().foodListModel->FoodList()) items.emplace_back(food->Level(), food->SlotId());
    EXPECT_THAT(items, ElementsAre(std::pair(2, 1), std::pair(3, 4), std::pair(1, 6)));
    EXPECT_EQ(board()->foods().size(), 3u);
    EXPECT_TRUE(capture.ContainsError(kFood + R"(: _models[1]._level = "big")"));
    EXPECT_TRUE(capture.ContainsError(kFood + ": _models[2] = 7"));
    EXPECT_TRUE(capture.ContainsError(kFood + ": _models[3]._slotId = 4.0"));
    EXPECT_THAT(Backups(kFood), ElementsAre(original));
    EXPECT_EQ(pet().LvHp(), 2);  // the sound pet list beside it loads as it is
    EXPECT_TRUE(Backups(kPets).empty());
}

}  // namespace
}  // namespace Zorvale::testing
