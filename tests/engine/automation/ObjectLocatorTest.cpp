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

}  // namespace
}  // namespace uitest
