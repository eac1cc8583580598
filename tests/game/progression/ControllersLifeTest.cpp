// The single instance of each controller exists from its creation hook to its destroy hook.
#include <gtest/gtest.h>

#include "framework/Singleton.h"
#include "game/progression/ChoosePetController.h"
#include "game/progression/FactoryController.h"
#include "game/progression/QuestController.h"
#include "game/progression/RewardController.h"
#include "tests/game/progression/ControllersFixture.h"

namespace Zorvale::testing {
namespace {

using KLOFramework::Singleton;

// One typed test walks a controller through its life for each listed type: the slot is empty after
// boot, filled once Make returns, and empty again after Destroy.
template <class T>
class ControllersLifeTest : public ControllersFixture {};

using Controllers = ::testing::Types<FactoryController, QuestController, RewardController, ChoosePetController>;
TYPED_TEST_SUITE(ControllersLifeTest, Controllers);

TYPED_TEST(ControllersLifeTest, RegistersOnCreationAndUnregistersOnDestruction) {
    this->Boot();
    EXPECT_EQ(Singleton<TypeParam>::instance(), nullptr);
    // The base class depends on TypeParam, so its members need this-> and the member template
    // needs the template keyword.
    auto* controller = this->template Make<TypeParam>("controller");
    EXPECT_EQ(Singleton<TypeParam>::instance(), controller);
    // Runs the start hook, so the destruction below is that of a started controller.
    this->Step();
    this->Destroy(controller);
    EXPECT_EQ(Singleton<TypeParam>::instance(), nullptr);
}

}  // namespace
}  // namespace Zorvale::testing
