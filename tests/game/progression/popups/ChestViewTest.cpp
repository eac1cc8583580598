// The dropped chest in the running game: it grows in silently over the given screen point and bobs there
// for as long as it waits, its ribbon clear of it; a tap plays GetItem, shrinks it away, and only then runs
// the opener's callback, once, before the popup goes.
#include "game/progression/popups/ChestView.h"

#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "game/progression/popups/PopupTransition.h"
#include "tests/game/progression/popups/ResultPopupsFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ChestViewTest : public ResultPopupsFixture {
protected:
    // Where the battle's enemy stands on the 720 x 1280 screen.
    static constexpr engine::Vec3 kEnemy{530.f, 560.f, 0.f};

    ChestView* Open() {
        return OpenChest(kEnemy, [this] {
            ++clicks;
            chestShownAtClick = Shown("Chest");
        });
    }
    float ContentY(ChestView& chest) { return chest.content->transform().Position().y; }

    int clicks = 0;
    bool chestShownAtClick = false;
};

TEST_F(ChestViewTest, GrowsInSilentlyOverTheStartPointAndBobsUpwardForAsLongAsItWaits) {
    ChestView* chest = Open();
    ASSERT_NE(chest, nullptr);
    engine::Transform& t = chest->content->transform();
    EXPECT_FLOAT_EQ(t.Position().x, kEnemy.x);
    // The bob has just begun its first frame.
    EXPECT_NEAR(t.Position().y, kEnemy.y, 3.f);
    EXPECT_LT(t.LocalScale().x, 1.f);
    StepSeconds(PopupTransition::kSeconds + 0.05);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.f);
    EXPECT_THAT(TakeSounds(), IsEmpty());

    // Each second of waiting is one punch: up by the full 20 units, then back down below the start (the
    // punch is elastic) and home again; the second second repeats the first.
    for (int loop = 0; loop < 3; ++loop) {
        SCOPED_TRACE(loop);
        float highest = -1e9f, lowest = 1e9f;
        const int frames = static_cast<int>(ChestView::kPunchSeconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Step();
            highest = std::max(highest, ContentY(*chest));
            lowest = std::min(lowest, ContentY(*chest));
        }
        EXPECT_NEAR(highest, kEnemy.y + ChestView::kPunchUp, 1.f);
        EXPECT_LE(lowest, kEnemy.y + 0.5f);
        EXPECT_FLOAT_EQ(t.Position().x, kEnemy.x);
    }
    EXPECT_FALSE(chest->IsClosing());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ChestViewTest, TheRibbonStaysClearOfTheChestAndOnTheScreenWhereverTheChestFalls) {
    struct Case {
        const char* name;
        engine::Vec3 start;
        bool above;
    };
    const Case cases[] = {
        {"the middle of the screen", {360.f, 640.f, 0.f}, true},
        {"the enemy's place in training", kEnemy, true},
        {"the enemy's place in the arena", {530.f, 885.f, 0.f}, true},
        {"high up: no room above", {360.f, 1100.f, 0.f}, false},
        {"low down", {200.f, 180.f, 0.f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChestView* chest = OpenChest(c.start, nullptr);
        ASSERT_NE(chest, nullptr);
        ASSERT_NE(chest->imgTitle.Get(), nullptr);
        const engine::GameObject* words = engine().Find("txtTitle");
        ASSERT_NE(words, nullptr);
        const engine::Rect screen{0.f, 0.f, 720.f, 1280.f};
        // Through the opening and a whole bob, frame by frame.
        const int frames = static_cast<int>((PopupTransition::kSeconds + ChestView::kPunchSeconds) / kFrame);
        for (int i = 0; i < frames; ++i) {
            Step();
            const engine::Rect body = chest->btnConfirm->GetComponent<engine::RectTransform>()->GetWorldRect();
            const engine::Rect title = words->GetComponent<engine::RectTransform>()->GetWorldRect();
            const engine::Rect overlap = title.Intersection(body);
            ASSERT_TRUE(overlap.width == 0.f || overlap.height == 0.f) << "frame " << i;
            ASSERT_EQ(title.Intersection(screen), title) << "frame " << i;
            EXPECT_EQ(title.y > body.yMax(), c.above) << "frame " << i;
        }
        popups()->CloseAllPopup();
        StepSeconds(PopupTransition::kSeconds + 0.1);
        ASSERT_FALSE(Shown("Chest"));
    }
}

TEST_F(ChestViewTest, ATapPlaysGetItemAndTheCallbackRunsOnceAfterTheCloseThenThePopupGoes) {
    ChestView* chest = Open();
    ASSERT_NE(chest, nullptr);
    StepSeconds(0.5);
    TakeSounds();
    ASSERT_TRUE(Tap("btnConfirm"));
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/GetItem"));
    EXPECT_TRUE(chest->IsClosing());
    // A second tap and a close from outside while it shrinks change nothing.
    Tap("btnConfirm");
    chest->Close();
    popups()->CloseAllPopup();
    EXPECT_THAT(TakeSounds(), IsEmpty());

    StepSeconds(PopupTransition::kSeconds - 0.1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Shown("Chest"));
    EXPECT_LT(chest->content->transform().LocalScale().x, 1.f);
    StepSeconds(0.2);
    EXPECT_EQ(clicks, 1);
    // The callback ran with the chest still there, and the chest went right after it.
    EXPECT_TRUE(chestShownAtClick);
    EXPECT_FALSE(Shown("Chest"));
    EXPECT_FALSE(popups()->IsShowing(PopupType::Chest));
    StepSeconds(1.0);
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(TakeSounds(), IsEmpty());
}

TEST_F(ChestViewTest, ACallbackMayOpenAnotherPopupAndDestroyTheChestItselfAndAnEmptyOneIsFine) {
    // The callback opens the next popup at once and destroys the chest before the chest does.
    bool opened = false;
    OpenChest(kEnemy, [this, &opened] {
        opened = popups()->ShowPopup(PopupType::Setting) != nullptr;
        if (engine::GameObject* go = engine().Find("Chest")) engine().Destroy(go);
    });
    StepSeconds(0.3);
    ASSERT_TRUE(Tap("btnConfirm"));
    StepSeconds(0.4);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(popups()->IsShowing(PopupType::Chest));
    EXPECT_TRUE(popups()->IsShowing(PopupType::Setting));
    popups()->CloseAllPopup();
    StepSeconds(0.4);

    // No callback at all: the chest closes and goes just the same.
    OpenChest(kEnemy, nullptr);
    StepSeconds(0.3);
    ASSERT_TRUE(Tap("btnConfirm"));
    StepSeconds(0.4);
    EXPECT_FALSE(popups()->IsShowing(PopupType::Chest));
}

TEST_F(ChestViewTest, AChestClosedBeforeItsFirstFrameStillShrinksAwayAndHandsOverOnce) {
    popups()->ShowPopup(PopupType::Chest, [this](engine::GameObject& go) {
        go.GetComponent<ChestView>()->Set(kEnemy, [this] { ++clicks; });
    });
    popups()->CloseAllPopup();
    StepSeconds(PopupTransition::kSeconds + 0.1);
    EXPECT_FALSE(popups()->IsShowing(PopupType::Chest));
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(TakeSounds(), IsEmpty());
}

TEST_F(ChestViewTest, AChestThatGoesWithItsSceneNeverRunsTheCallback) {
    ASSERT_NE(Open(), nullptr);
    StepSeconds(0.3);
    engine().Destroy(engine().Find("Chest"));
    StepSeconds(0.5);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(popups()->IsShowing(PopupType::Chest));
}

}  // namespace
}  // namespace Zorvale::testing
