// RewardController: each reward type reaches its model (experience whole, credits and pieces truncated
// toward zero), levels rise step by step, and every model is written. The fixture's Attack and Armor
// rows ask 10 × level experience.
#include "game/progression/RewardController.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "framework/Singleton.h"
#include "game/models/RewardModel.h"
#include "tests/game/progression/ControllersFixture.h"

namespace Zorvale::testing {
namespace {

// Pays single rewards into booted models and reads the outcome back from both the models and their
// stored records. Pay wraps a type and an amount in a RewardModel and hands it to GetReward, which
// changes the credits, the pieces or the current pet and then saves. Tests start from 60 credits,
// no pieces and no pet, so those about experience call AddPet first.
class RewardControllerTest : public ControllersFixture {
protected:
    void SetUp() override {
        ControllersFixture::SetUp();
        Boot();
        rewards = Make<RewardController>("RewardController");
    }
    // The caller's reference is good only while the pet list holds the pet, since the local
    // pointer ends here.
    PetModel& AddPet() {
        auto pet = std::make_shared<PetModel>("Pet1", 0);
        models().petListModel->AddPet(pet);
        return *pet;
    }
    void Pay(RewardType type, double amount) { rewards->GetReward(RewardModel(type, amount)); }

    RewardController* rewards = nullptr;
};

TEST_F(RewardControllerTest, CreditsAndPiecesTakeTheAmountTruncatedTowardZero) {
    struct Case {
        RewardType type;
        double amount;
        int credits, pieces;  // cumulative, from 60 credits and 0 pieces
    };
    // Each payment is truncated by itself and no fraction carries over: 12.9 then 0.99 gives 72,
    // where their sum would give 73. The -2.5 takes 2 pieces, leaving 5; rounding down would leave
    // 4.
    const Case cases[] = {
        {RewardType::FoodCreate, 12.9, 72, 0},
        {RewardType::FoodCreate, 0.99, 72, 0},
        {RewardType::Pieces, 7.99, 72, 7},
        {RewardType::Pieces, -2.5, 72, 5},
        {RewardType::FoodCreate, 1e12, std::numeric_limits<int>::max(), 5},  // held inside the counter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " " << c.amount);
        Pay(c.type, c.amount);
        EXPECT_EQ(models().currencyModel->FoodCreate(), c.credits);
        EXPECT_EQ(models().factoryModel->Pieces(), c.pieces);
        EXPECT_EQ(RecordJson("KLO_MVC_CURRENCYMODEL")["_foodCreate"], c.credits);
        EXPECT_EQ(RecordJson("KLO_MVC_FACTORYMODEL")["_pieces"], c.pieces);
    }
}

TEST_F(RewardControllerTest, ExperienceKeepsItsFractionAndGoesToAttackOrArmorOnly) {
    PetModel& pet = AddPet();
    Pay(RewardType::ExpAttack, 9.9);
    EXPECT_EQ(pet.LvAttack(), 1);
    EXPECT_DOUBLE_EQ(pet.ExpAttack(), 9.9);
    Pay(RewardType::ExpAttack, 3.0);  // 12.9 covers level 1's 10
    EXPECT_EQ(pet.LvAttack(), 2);
    // Compared with a tolerance because 12.9 - 10 is not exact in binary.
    EXPECT_NEAR(pet.ExpAttack(), 2.9, 1e-9);
    EXPECT_EQ(pet.LvHp(), 1);
    EXPECT_EQ(pet.ExpHp(), 0);
    EXPECT_EQ(pet.LvArmor(), 1);
    EXPECT_EQ(models().currencyModel->FoodCreate(), 60);

    const nlohmann::json stored = RecordJson("KLO_MVC_PETLISTMODEL")["_models"][0];
    EXPECT_EQ(stored["_lvAttack"], 2);
    EXPECT_NEAR(stored["_expAttack"].get<double>(), 2.9, 1e-9);
}

TEST_F(RewardControllerTest, SeveralLevelsAtOnceAnnounceEachStep) {
    PetModel& pet = AddPet();
    EventLog events;
    events.Listen(game(), PetModel::dataChangedEvent);
    Pay(RewardType::ExpArmor, 35.5);  // 10 for level 1, 20 for level 2, 5.5 left
    EXPECT_EQ(pet.LvArmor(), 3);
    EXPECT_DOUBLE_EQ(pet.ExpArmor(), 5.5);
    // Each level gained is announced by itself, but the experience left over only once, after the
    // last level. The 5.5 stays below the 30 that level 3 asks.
    EXPECT_THAT(events.entries, ::testing::ElementsAre("PetModel.dataChanged:LvArmor", "PetModel.dataChanged:LvArmor",
                                                       "PetModel.dataChanged:ExpArmor"));
}

TEST_F(RewardControllerTest, EveryRewardWritesEveryModel) {
    ASSERT_EQ(Record("KLO_MVC_STAGELISTMODEL"), "<none>");
    models().stageListModel->GetStage(1)->SetIsWin(true);  // what the win popup marks before paying
    // Paying pieces has nothing to do with stages, yet it must carry the win mark to the store.
    // Changes made before a payment are saved with it, those made after it are not.
    Pay(RewardType::Pieces, 5);
    for (const char* key : {"KLO_MVC_PETLISTMODEL", "KLO_MVC_STAGELISTMODEL", "KLO_MVC_FOODLISTMODEL",
                            "KLO_MVC_FACTORYMODEL", "KLO_MVC_SETTINGMODEL", "KLO_MVC_PETCHOOSEMODEL",
                            "KLO_MVC_CURRENCYMODEL", "KLO_MVC_INGAMEMODEL", "KLO_MVC_USERMODEL",
                            "KLO_MVC_QUESTLISTMODEL"})
        EXPECT_NE(Record(key), "<none>") << key;
    EXPECT_EQ(RecordJson("KLO_MVC_STAGELISTMODEL")["_models"][0]["_isWin"], true);
}

TEST_F(RewardControllerTest, ExperienceWithoutAPetOrANonNumberIsLoggedAndPaysNothing) {
    engine::LogCapture capture;
    // The payment is dropped, not kept for later: the pet added next still has no experience at
    // the end.
    Pay(RewardType::ExpAttack, 10);
    EXPECT_TRUE(capture.ContainsError("there is no current pet"));
    PetModel& pet = AddPet();
    Pay(RewardType::ExpAttack, std::nan(""));
    // Infinity is refused and the credits stay at 60, unlike the finite 1e12 above, which fills
    // the counter to its maximum.
    Pay(RewardType::FoodCreate, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(capture.ContainsError("is not a number"));
    EXPECT_EQ(pet.ExpAttack(), 0);
    EXPECT_EQ(models().currencyModel->FoodCreate(), 60);
}

}  // namespace
}  // namespace Zorvale::testing
