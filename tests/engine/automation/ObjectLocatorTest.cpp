// Finding an object by name as scripts do: the topmost shown one, and whether it would take a press.
#include "engine/automation/ObjectLocator.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

using engine::ObjectLocator;

class ObjectLocatorTest : public UiFixture {
protected:
    engine::GameObject* canvas = MakeCanvas("canvas");
    engine::GameObject* panel = MakeRect("panel", canvas, {0.f, 0.f, 720.f, 1280.f});
    engine::GameObject* go = MakeRect("btnReady", panel, {300.f, 600.f, 120.f, 80.f});
    engine::Button* button = go->AddComponent<engine::Button>();
    engine::GameObject* label = MakeRect("txtStage", panel, {0.f, 1200.f, 720.f, 80.f});
};

TEST_F(ObjectLocatorTest, PressableFollowsTheButtonItsGroupsAndBeingShown) {
    Frame();
    EXPECT_TRUE(ObjectLocator::IsPressable(engine, "btnReady"));
    EXPECT_TRUE(ObjectLocator::IsPressable(engine, "txtStage")) << "a shown object without a button";
    EXPECT_FALSE(ObjectLocator::IsPressable(engine, "btnRoll")) << "no such object";

    button->SetInteractable(false);
    EXPECT_FALSE(ObjectLocator::IsPressable(engine, "btnReady"));
    EXPECT_TRUE(ObjectLocator::ScreenPointOf(engine, "btnReady")) << "disabled, yet still shown";
    EXPECT_FALSE(ObjectLocator::PressablePointOf(engine, "btnReady"));
    button->SetInteractable(true);

    auto* group = panel->AddComponent<engine::CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_FALSE(ObjectLocator::IsPressable(engine, "btnReady"));
    group->SetInteractable(true);
    EXPECT_TRUE(ObjectLocator::IsPressable(engine, "btnReady"));

    go->SetActive(false);
    EXPECT_FALSE(ObjectLocator::IsPressable(engine, "btnReady"));
    EXPECT_FALSE(ObjectLocator::ScreenPointOf(engine, "btnReady"));
}

// The win popup keeps its claim buttons interactable while its group holds them faded out; a tap aimed
// there lands on whatever stands in their place, so they are shown but not pressable.
TEST_F(ObjectLocatorTest, AFadedOutOrSeeThroughGroupIsShownButNotPressable) {
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    struct Case {
        const char* what;
        float alpha;
        bool blocksRaycasts;
        bool pressable;
    };
    const Case cases[] = {
        {"fully shown", 1.f, true, true},
        {"half faded in", 0.5f, true, true},
        {"faded out", 0.f, true, false},
        {"all but faded out", 0.04f, true, false},
        {"taps go through", 1.f, false, false},
    };
    for (const Case& c : cases) {
        group->SetAlpha(c.alpha);
        group->SetBlocksRaycasts(c.blocksRaycasts);
        Frame();
        EXPECT_EQ(ObjectLocator::IsPressable(engine, "btnReady"), c.pressable) << c.what;
        EXPECT_EQ(ObjectLocator::IsPressable(engine, "txtStage"), c.pressable) << c.what << ", an object without a button";
        EXPECT_TRUE(ObjectLocator::ScreenPointOf(engine, "btnReady")) << c.what << ": still shown";
    }

    // A group lower down that ignores its parents' groups is judged on its own.
    group->SetAlpha(0.f);
    auto* own = go->AddComponent<engine::CanvasGroup>();
    own->SetIgnoreParentGroups(true);
    EXPECT_TRUE(ObjectLocator::IsPressable(engine, "btnReady"));
    EXPECT_FALSE(ObjectLocator::IsPressable(engine, "txtStage"));
}

}  // namespace
}  // namespace uitest
