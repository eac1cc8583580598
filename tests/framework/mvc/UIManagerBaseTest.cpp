// Popups by type: one per type, drawn in registration order, open until their object is destroyed.
#include "framework/mvc/UIManagerBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace popuptest {
// Loading is 10 although it is registered fourth, so a sorting order taken from the enum value
// (10) can be told from one taken from the registration position (3).
enum class PopupType { Map = 0, Win = 1, Lose = 2, Loading = 10 };
}

// Supplies the names that appear in the expected log texts, such as "Popup Map is showing". The
// specialization has to stand before the first code that would instantiate EnumNames for this
// type.
template <>
struct KLOFramework::EnumNames<popuptest::PopupType> {
    static constexpr std::array<std::pair<popuptest::PopupType, std::string_view>, 4> entries{{
        {popuptest::PopupType::Map, "Map"},
        {popuptest::PopupType::Win, "Win"},
        {popuptest::PopupType::Lose, "Lose"},
        {popuptest::PopupType::Loading, "Loading"},
    }};
};

namespace KLOFramework::MVC {
namespace {

using popuptest::PopupType;
constexpr float kStep = 1.f / 60.f;
constexpr float kCloseSeconds = 0.3f;

// Closes like the game's popups: a closing animation, then its object is destroyed.
class TestPopup : public engine::Component, public IPopup {
public:
    bool started = false;
    int closes = 0;
    void Open() override {}
    // The object lives on for 0.3 seconds after the call, which gives the tests a span in which a
    // popup is closing but still counts as open.
    void Close() override {
        ++closes;
        engine().Destroy(&gameObject(), kCloseSeconds);
    }

protected:
    void Start() override { started = true; }
};

// The using-declaration makes RegisterPopup public here, so the fixture and the tests can call it
// from outside the class.
class TestPopupManager : public UIManagerBase<PopupType> {
public:
    using UIManagerBase<PopupType>::RegisterPopup;
};

class UIManagerBaseTest : public ::testing::Test {
protected:
    // Builds one manager with four registered types but only three templates; Win is left without
    // one for the failure tests. Templates are added to the engine under the same paths that
    // RegisterPopup is given, and that path is what links the two.
    void SetUp() override {
        for (const char* path : {"Popup/PopupMap", "Popup/PopupLose", "Popup/PopupLoading"}) {
            // Drops the six characters of "Popup/", so "Popup/PopupMap" gives the object name
            // "PopupMap".
            std::string name = std::string(path).substr(6);
            e.RegisterTemplate(path, {name, [](engine::GameObject& go) {
                                          // A scale other than 1 lets a test see that showing the
                                          // popup under the container keeps the template's own
                                          // local scale.
                                          go.transform().SetLocalScale({0.5f, 0.5f, 1.f});
                                          go.AddComponent<TestPopup>();
                                      }});
        }
        engine::GameObject* host = e.CreateGameObject("PopupManager");
        container = e.CreateGameObject("container", &host->transform());
        container->transform().SetLocalPosition({100.f, 0.f, 0.f});
        popups = host->AddComponent<TestPopupManager>();
        popups->rootContainer = container;
        // The game's order: Loading last, so drawn above all.
        popups->RegisterPopup(PopupType::Map, "Popup/PopupMap");
        // Still takes position 1 in the order, so Lose gets 2 and Loading gets 3.
        popups->RegisterPopup(PopupType::Win, "Popup/PopupWin");  // no template
        popups->RegisterPopup(PopupType::Lose, "Popup/PopupLose");
        popups->RegisterPopup(PopupType::Loading, "Popup/PopupLoading");
        popups->onEmptyPopup = [this] { ++emptied; };
    }
    // Ticks in fixed steps until the given time is covered: 0.4 seconds takes about 24 ticks of
    // 1/60, and zero or less takes none.
    void Frames(float seconds) {
        for (float t = 0.f; t < seconds; t += kStep) e.Tick(kStep);
    }

    engine::Engine e;
    engine::GameObject* container = nullptr;
    TestPopupManager* popups = nullptr;
    int emptied = 0;
};

TEST_F(UIManagerBaseTest, SameTypeTwiceGivesOneObjectAndOneError) {
    engine::LogCapture capture;
    engine::GameObject* first = popups->ShowPopup(PopupType::Map);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(popups->ShowPopup(PopupType::Map), nullptr);
    // Comparing the whole list proves there was exactly one error, not merely that this one is
    // among them.
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"Popup Map is showing"});
    EXPECT_EQ(e.FindAll("PopupMap").size(), 1u);
    EXPECT_EQ(first->transform().Parent(), &container->transform());
    EXPECT_EQ(first->transform().LocalScale().x, 0.5f);
}

TEST_F(UIManagerBaseTest, SortingOrderFollowsRegistrationOrderNotOpeningOrder) {
    // Loading is opened first on purpose: by opening order it would get the lowest place, yet it
    // must get 3. Map gets 0 and Lose 2, with the gap at 1 belonging to Win, which is registered
    // but not open.
    engine::GameObject* loading = popups->ShowPopup(PopupType::Loading);
    engine::GameObject* map = popups->ShowPopup(PopupType::Map);
    engine::GameObject* lose = popups->ShowPopup(PopupType::Lose);
    ASSERT_TRUE(loading && map && lose);
    auto* loadingCanvas = loading->GetComponent<engine::Canvas>();
    ASSERT_NE(loadingCanvas, nullptr);
    EXPECT_TRUE(loadingCanvas->OverrideSorting());
    EXPECT_EQ(loadingCanvas->SortingOrder(), 3);
    EXPECT_EQ(map->GetComponent<engine::Canvas>()->SortingOrder(), 0);
    EXPECT_EQ(lose->GetComponent<engine::Canvas>()->SortingOrder(), 2);
}

TEST_F(UIManagerBaseTest, OnInitRunsOnTheNewObjectBeforeItsStart) {
    // Starts as true so that the final check also fails if the callback never runs.
    bool startedAtInit = true;
    engine::GameObject* seen = nullptr;
    engine::GameObject* popup = popups->ShowPopup(PopupType::Map, [&](engine::GameObject& go) {
        seen = &go;
        startedAtInit = go.GetComponent<TestPopup>()->started;
    });
    EXPECT_EQ(seen, popup);
    EXPECT_FALSE(startedAtInit);
}

TEST_F(UIManagerBaseTest, PopupCountsAsOpenUntilItsObjectIsDestroyed) {
    engine::GameObject* map = popups->ShowPopup(PopupType::Map);
    popups->ShowPopup(PopupType::Lose);
    e.Tick(kStep);
    popups->CloseAllPopup();
    EXPECT_EQ(map->GetComponent<TestPopup>()->closes, 1);
    // One step of 1/60 second is well short of the 0.3 second close, so both popups must still be
    // there.
    e.Tick(kStep);
    EXPECT_TRUE(popups->IsAnyPopup());
    engine::LogCapture capture;
    EXPECT_EQ(popups->ShowPopup(PopupType::Map), nullptr);  // still closing
    EXPECT_TRUE(capture.ContainsError("Popup Map is showing"));

    // The extra 0.1 second leaves room for step rounding. Both popups go in this span, yet the
    // callback count is 1, not one for each popup.
    Frames(kCloseSeconds + 0.1f);
    EXPECT_FALSE(popups->IsAnyPopup());
    EXPECT_EQ(emptied, 1);
    // The type can be opened again.
    EXPECT_NE(popups->ShowPopup(PopupType::Map), nullptr);
}

TEST_F(UIManagerBaseTest, ClosingAllWhenAPopupComponentWentAloneTakesItsObject) {
    engine::GameObject* map = popups->ShowPopup(PopupType::Map);
    engine::GameObject* lose = popups->ShowPopup(PopupType::Lose);
    ASSERT_TRUE(map && lose);
    // Removes the component alone and leaves its object alive. The tick is needed because Destroy
    // is deferred, and the type still counts as showing since that depends on the object.
    e.Destroy(map->GetComponent<TestPopup>());
    e.Tick(kStep);
    ASSERT_EQ(map->GetComponent<TestPopup>(), nullptr);
    EXPECT_TRUE(popups->IsShowing(PopupType::Map));
    // The raw pointer would dangle once the object is destroyed; the Ref turns false instead, so
    // it can be tested afterwards.
    engine::Ref<engine::GameObject> mapRef(map);

    popups->CloseAllPopup();  // must not reach the destroyed component
    EXPECT_EQ(lose->GetComponent<TestPopup>()->closes, 1);
    Frames(kCloseSeconds + 0.1f);
    EXPECT_FALSE(mapRef);
    EXPECT_FALSE(popups->IsAnyPopup());
    EXPECT_NE(popups->ShowPopup(PopupType::Map), nullptr);
}

TEST_F(UIManagerBaseTest, EmptyCallbackFiresOnceAfterTheLastPopup) {
    engine::GameObject* map = popups->ShowPopup(PopupType::Map);
    engine::GameObject* lose = popups->ShowPopup(PopupType::Lose);
    e.Tick(kStep);
    e.Destroy(map);
    e.Tick(kStep);
    EXPECT_EQ(emptied, 0);
    EXPECT_TRUE(popups->IsShowing(PopupType::Lose));
    EXPECT_FALSE(popups->IsShowing(PopupType::Map));
    e.Destroy(lose);
    e.Tick(kStep);
    EXPECT_EQ(emptied, 1);
    // A further tick with nothing open shows that the callback marks the change to empty and is
    // not repeated on each frame.
    e.Tick(kStep);
    EXPECT_EQ(emptied, 1);
}

TEST_F(UIManagerBaseTest, MissingTemplateLogsAndIsNotRecordedAsOpen) {
    engine::LogCapture capture;
    EXPECT_EQ(popups->ShowPopup(PopupType::Win), nullptr);
    EXPECT_TRUE(capture.ContainsError("Popup Win"));
    EXPECT_TRUE(capture.ContainsError("Popup/PopupWin"));
    // A failed show must leave no record behind, or the later ShowPopup for Win would be refused
    // as already showing.
    EXPECT_FALSE(popups->IsAnyPopup());
    // Once the template exists the type opens normally.
    e.RegisterTemplate("Popup/PopupWin", {"PopupWin", [](engine::GameObject& go) { go.AddComponent<TestPopup>(); }});
    EXPECT_NE(popups->ShowPopup(PopupType::Win), nullptr);
}

TEST_F(UIManagerBaseTest, RegistrationErrorsAndUnknownTypes) {
    engine::LogCapture capture;
    // No template exists for this second path. Had it replaced the first, the ShowPopup below
    // would return null and the test would stop at the assertion.
    EXPECT_FALSE(popups->RegisterPopup(PopupType::Map, "Popup/Elsewhere"));
    EXPECT_TRUE(capture.ContainsError("Popup Map is dupplicate"));
    engine::GameObject* map = popups->ShowPopup(PopupType::Map);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Name(), "PopupMap");  // the first path stayed

    TestPopupManager* bare = e.CreateGameObject("bare")->AddComponent<TestPopupManager>();
    // Drops the duplicate-registration error, because the next check compares the full list of
    // errors.
    capture.Clear();
    EXPECT_EQ(bare->ShowPopup(PopupType::Map), nullptr);
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"Popup Map is not found"});
}

TEST_F(UIManagerBaseTest, TemplateWithoutAPopupComponentIsRefused) {
    e.RegisterTemplate("Popup/PopupWin", {"PopupWin", [](engine::GameObject&) {}});
    engine::LogCapture capture;
    EXPECT_EQ(popups->ShowPopup(PopupType::Win), nullptr);
    EXPECT_TRUE(capture.ContainsError("Popup Win"));
    EXPECT_FALSE(popups->IsAnyPopup());
    // Gives a deferred destroy time to take effect before checking that no object of the refused
    // template is left.
    e.Tick(kStep);
    EXPECT_TRUE(e.FindAll("PopupWin").empty());
}

TEST_F(UIManagerBaseTest, PopupOutlivingItsManagerCallsNothing) {
    engine::GameObject* map = popups->ShowPopup(PopupType::Map);
    // The popup sits under the container, which is a child of the manager's object. Without
    // detaching it, destroying the manager would take the popup along and nothing would outlive
    // it.
    map->transform().SetParent(nullptr);
    e.DestroyImmediate(&popups->gameObject());
    e.DestroyImmediate(map);  // its destroy callback finds no manager
    EXPECT_EQ(emptied, 0);
}

}  // namespace
}  // namespace KLOFramework::MVC
