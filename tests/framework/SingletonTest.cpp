// One registered instance per class: replacing is logged, unregistering checks identity.
#include "framework/Singleton.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace Zorvale::Test {
struct PopupManager {};
struct AudioManager {};
}  // namespace Zorvale::Test

namespace KLOFramework {
namespace {

using Zorvale::Test::AudioManager;
using Zorvale::Test::PopupManager;

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Singleton<PopupManager>::Clear();
        Singleton<AudioManager>::Clear();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(SingletonTest, SetRegistersAndEachClassHasItsOwnSlot) {
    PopupManager popups;
    engine::LogCapture capture;
    EXPECT_EQ(Singleton<PopupManager>::Set(&popups), &popups);
    EXPECT_EQ(Singleton<PopupManager>::instance(), &popups);
    EXPECT_EQ(Singleton<AudioManager>::instance(), nullptr);
    EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(SingletonTest, SetOverAnInstanceReplacesItAndLogsTheShortClassName) {
    PopupManager first, second;
    Singleton<PopupManager>::Set(&first);
    engine::LogCapture capture;
    EXPECT_EQ(Singleton<PopupManager>::Set(&second), &second);
    EXPECT_EQ(Singleton<PopupManager>::instance(), &second);
    EXPECT_TRUE(capture.ContainsError("Singleton<PopupManager> is overided"));
    EXPECT_EQ(capture.Errors().size(), 1u);
}

TEST_F(SingletonTest, UnsetOfAnotherInstanceLeavesTheRegisteredOne) {
    PopupManager old, current;
    Singleton<PopupManager>::Set(&current);
    Singleton<PopupManager>::Unset(&old);
    EXPECT_EQ(Singleton<PopupManager>::instance(), &current);
    Singleton<PopupManager>::Unset(&current);
    EXPECT_EQ(Singleton<PopupManager>::instance(), nullptr);
}

TEST(ShortTypeNameTest, DropsNamespacesButKeepsTemplateArguments) {
    EXPECT_EQ(ShortTypeName<Zorvale::Test::PopupManager>(), "PopupManager");
    EXPECT_EQ(ShortTypeName<int>(), "int");
}

}  // namespace
}  // namespace KLOFramework
