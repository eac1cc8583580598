// Button tints, and what click listeners may do to the button and its listeners while they run.
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Button;
using engine::Vec2;

namespace uitest {
namespace {

constexpr Vec2 kAt{360.f, 640.f};

class ButtonTest : public UiFixture {
protected:
    engine::GameObject* canvas = MakeCanvas("canvas");
    engine::GameObject* popup = MakeRect("popup", canvas, {0.f, 0.f, 720.f, 1280.f});
    engine::GameObject* go = MakeRect("btnClose", popup, {300.f, 600.f, 120.f, 80.f});
    engine::Image* image = go->AddComponent<engine::Image>();
    Button* button = go->AddComponent<Button>();
    std::vector<std::string> ran;
};

TEST_F(ButtonTest, TintsFollowPressAndInteractability) {
    const auto normal = button->NormalTint(), pressed = button->PressedTint(), disabled = button->DisabledTint();
    EXPECT_EQ(image->StateTint(), normal);
    Press(kAt);
    EXPECT_EQ(image->StateTint(), pressed);
    Release();
    EXPECT_EQ(image->StateTint(), normal);
    button->SetInteractable(false);
    EXPECT_EQ(image->StateTint(), disabled);
    button->SetInteractable(true);
    // A canvas group above switching interaction off shows as disabled on the next frame.
    popup->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
    Frame();
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(image->StateTint(), disabled);
    // The state tint multiplies; the image's own colour is left alone for tweens.
    EXPECT_EQ(image->GetColor(), engine::Color::White());
}

TEST_F(ButtonTest, ListenersCanBeRemovedByToken) {
    auto a = button->onClick().AddListener([&] { ran.push_back("a"); });
    button->onClick().AddListener([&] { ran.push_back("b"); });
    EXPECT_TRUE(button->onClick().RemoveListener(a));
    EXPECT_FALSE(button->onClick().RemoveListener(a));
    Tap(kAt);
    EXPECT_EQ(ran, (std::vector<std::string>{"b"}));
}

TEST_F(ButtonTest, ListenerChangesDuringAClickFollowTheSnapshotRules) {
    engine::UiEvent<>::Token second = 0, self = 0;
    button->onClick().AddListener([&] {
        ran.push_back("first");
        button->onClick().RemoveListener(second);  // has not run yet: skipped
        button->onClick().AddListener([&] { ran.push_back("added"); });  // runs from the next click
    });
    second = button->onClick().AddListener([&] { ran.push_back("second"); });
    self = button->onClick().AddListener([&] {
        ran.push_back("self");
        button->onClick().RemoveListener(self);  // removing the running one is fine
    });
    Tap(kAt);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "self"}));
    ran.clear();
    Tap(kAt);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "added"}));
}

TEST_F(ButtonTest, ClosingThePopupFromAClickRunsTheOtherListenersAndRemovesItAtFrameEnd) {
    button->onClick().AddListener([&] {
        ran.push_back("close");
        engine.Destroy(popup);
    });
    button->onClick().AddListener([&] { ran.push_back("after"); });
    Tap(kAt);
    EXPECT_EQ(ran, (std::vector<std::string>{"close", "after"}));
    EXPECT_EQ(engine.Find("btnClose"), nullptr);
    // The tap after goes nowhere and nothing crashes.
    Tap(kAt);
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(ButtonTest, DestroyingTheButtonAtOnceStopsTheRemainingListeners) {
    button->onClick().AddListener([&] {
        ran.push_back("kill");
        engine.DestroyImmediate(go);
    });
    button->onClick().AddListener([&] { ran.push_back("after"); });
    Tap(kAt);
    EXPECT_EQ(ran, (std::vector<std::string>{"kill"}));
}

TEST_F(ButtonTest, ClickFromCodeRespectsInteractable) {
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    button->Click();
    button->SetInteractable(false);
    button->Click();
    Tap(kAt);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
