// The stage map in the running game: one node per stage row, won / current / locked by the focus stage,
// boss nodes every tenth stage, the current stage brought to the middle of the window (clamped at both
// ends of the row) on opening and by the compass, one-finger dragging and tapping, and the slide pattern
// with its sounds.
#include "game/progression/popups/PopupMapView.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/data/ConfigManager.h"
#include "game/data/StageConfig.h"
#include "game/progression/popups/PopupChoosePet.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/progression/popups/StageMapView.h"
#include "game/shell/InputTouchView.h"
#include "tests/game/progression/popups/PopupsFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Type = StageMapView::StageType;

class PopupMapViewTest : public PopupsFixture {
protected:
    void SetUp() override {
        PopupsFixture::SetUp();
        BootJournalled();
        // A new player's scene opens the pet choice on its own; these tests want the map alone.
        StepSeconds(0.1);
        if (PopupChoosePet* choose = Find<PopupChoosePet>("PopupChoosePet")) choose->Close();
        StepSeconds(0.5);
        TakeSounds();
    }

    static const std::vector<StageConfigItem>& Rows() {
        return KLOFramework::Singleton<ConfigManager>::instance()->stageConfig->ItemList();
    }
    // The first `count` stages of the ladder won, the rest not.
    void WinFirst(int count) {
        const auto& stages = models().stageListModel->StageList();
        for (int i = 0; i < static_cast<int>(stages.size()); ++i) stages[i]->SetIsWin(i < count);
    }
    // Opens the map and steps until its nodes have initialised (before the centring starts).
    PopupMapView* Open() {
        popups()->ShowPopup(PopupType::Map);
        Step(3);  // the popup's start hook makes the nodes; theirs runs a frame later
        return Find<PopupMapView>("PopupMap");
    }
    StageMapView* Node(int stageId) { return Find<StageMapView>(StageMapView::NodeName(stageId)); }
    static bool Shows(const engine::Ref<engine::GameObject>& marker) { return marker && marker->ActiveSelf(); }
    static float CentreX(const engine::RectTransform& rect) {
        engine::Rect r = rect.GetWorldRect();
        return r.x + r.width * 0.5f;
    }
};

TEST_F(PopupMapViewTest, OneNodePerStageRowInTableOrderUnderTheScrolledRow) {
    PopupMapView* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(Rows().size(), 60u);
    std::vector<std::string> expected, names;
    for (const StageConfigItem& row : Rows()) expected.push_back(StageMapView::NodeName(row.mapId));
    for (engine::Transform* child : map->parentMap->transform().Children()) names.push_back(child->gameObject().Name());
    EXPECT_EQ(names, expected);
    ASSERT_EQ(map->Nodes().size(), Rows().size());
    for (size_t i = 0; i < Rows().size(); ++i) EXPECT_EQ(map->Nodes()[i]->stageId, Rows()[i].mapId);
    // Left to right, and the row is exactly as wide as its nodes need.
    for (size_t i = 1; i < map->Nodes().size(); ++i)
        EXPECT_LT(map->Nodes()[i - 1]->transform().Position().x, map->Nodes()[i]->transform().Position().x);
    EXPECT_FLOAT_EQ(map->parentMap->Size().x,
                    60.f * PopupMapView::kNodeSpacing + 2.f * PopupMapView::kRowMargin);
}

TEST_F(PopupMapViewTest, NodesAreWonBeforeTheFocusStageCurrentAtItAndLockedAfter) {
    struct Case {
        int won;
        int focus;  // 0: every stage won
    };
    for (Case c : {Case{0, 1}, Case{3, 4}, Case{59, 60}, Case{60, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.won << " won");
        WinFirst(c.won);
        PopupMapView* map = Open();
        ASSERT_NE(map, nullptr);
        for (const StageConfigItem& row : Rows()) {
            const int id = row.mapId;
            SCOPED_TRACE(id);
            StageMapView* node = Node(id);
            ASSERT_NE(node, nullptr);
            const Type want = c.focus == 0 || id < c.focus ? Type::Done : id == c.focus ? Type::Focus : Type::Lock;
            EXPECT_EQ(node->Type(), want);
            const auto& sprites = StageConfig::IsBossStage(id) ? node->sprBossStages : node->sprStages;
            EXPECT_EQ(node->imgStage->SpritePath(), sprites[static_cast<size_t>(want)]);
            EXPECT_EQ(node->btnStage->Interactable(), want != Type::Lock);
            EXPECT_EQ(Shows(node->goDone), want == Type::Done);
            EXPECT_EQ(Shows(node->goFocus), want == Type::Focus);
            EXPECT_EQ(Shows(node->goLock), want == Type::Lock);
        }
        map->Close();
        StepSeconds(0.4);
        ASSERT_FALSE(Shown("PopupMap"));
    }
}

TEST_F(PopupMapViewTest, AStageWonWhileTheMapIsOpenMovesTheFocusOn) {
    WinFirst(3);
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(Node(4)->Type(), Type::Focus);
    ASSERT_FALSE(Node(5)->btnStage->Interactable());
    models().stageListModel->GetStage(4)->SetIsWin(true);
    EXPECT_EQ(Node(4)->imgStage->SpritePath(), Node(4)->sprStages[static_cast<size_t>(Type::Done)]);
    EXPECT_TRUE(Shows(Node(4)->goDone));
    EXPECT_EQ(Node(5)->imgStage->SpritePath(), Node(5)->sprStages[static_cast<size_t>(Type::Focus)]);
    EXPECT_TRUE(Shows(Node(5)->goFocus));
    EXPECT_TRUE(Node(5)->btnStage->Interactable());
    EXPECT_FALSE(Node(6)->btnStage->Interactable());
}

TEST_F(PopupMapViewTest, EveryTenthStageIsABossWithItsOwnSpritesTheCrownAndNoNumber) {
    WinFirst(15);
    ASSERT_NE(Open(), nullptr);
    for (int id : {1, 9, 10, 11, 16, 20, 30, 59, 60}) {
        SCOPED_TRACE(id);
        StageMapView* node = Node(id);
        ASSERT_NE(node, nullptr);
        const bool boss = id % 10 == 0;
        EXPECT_EQ(node->IsBossStage(), boss);
        EXPECT_EQ(Shows(node->goBoss), boss);
        EXPECT_EQ(node->txtStage->GetText(), boss ? "" : std::to_string(id));
        const auto& sprites = boss ? node->sprBossStages : node->sprStages;
        EXPECT_EQ(node->imgStage->SpritePath(), sprites[static_cast<size_t>(node->Type())]);
    }
    // The boss and plain sprites differ for every type, so a boss never looks like a plain stage.
    StageMapView* node = Node(1);
    for (size_t t = 0; t < 3; ++t) EXPECT_NE(node->sprStages[t], node->sprBossStages[t]);
}

TEST_F(PopupMapViewTest, TheFocusNodeIsCentredAQuarterSecondAfterOpeningClampedAtTheRowsEnds) {
    enum class Where { Centred, Start, End, Unmoved };
    struct Case {
        int won;
        int focus;
        Where where;
    };
    // With 140 px between nodes and a 600 px window, the last two nodes cannot reach the middle.
    for (Case c : {Case{3, 4, Where::Centred}, Case{30, 31, Where::Centred}, Case{57, 58, Where::Centred},
                   Case{0, 1, Where::Start}, Case{1, 2, Where::Start}, Case{58, 59, Where::End},
                   Case{59, 60, Where::End}, Case{60, 0, Where::Unmoved}}) {
        SCOPED_TRACE(::testing::Message() << c.won << " won");
        WinFirst(c.won);
        PopupMapView* map = Open();
        ASSERT_NE(map, nullptr);
        engine::RectTransform& row = *map->parentMap;
        engine::RectTransform& view = *map->viewPortMap;
        // Not before the quarter second.
        StepSeconds(0.2);
        EXPECT_FLOAT_EQ(row.transform().LocalPosition().x, 0.f);
        StepSeconds(0.6);
        const float x = row.transform().LocalPosition().x;
        switch (c.where) {
            case Where::Centred:
                EXPECT_NEAR(CentreX(*Node(c.focus)->GetComponent<engine::RectTransform>()), CentreX(view), 0.5f);
                EXPECT_LT(x, 0.f);
                break;
            case Where::Start:
                EXPECT_FLOAT_EQ(x, 0.f);
                EXPECT_NEAR(row.GetWorldRect().x, view.GetWorldRect().x, 0.5f);
                break;
            case Where::End:
                EXPECT_NEAR(row.GetWorldRect().xMax(), view.GetWorldRect().xMax(), 0.5f);
                EXPECT_FLOAT_EQ(x, view.Size().x - row.Size().x);
                break;
            case Where::Unmoved:
                EXPECT_FLOAT_EQ(x, 0.f);
                break;
        }
        // Whatever the case, the focus node (when there is one) is inside the window.
        if (c.focus) {
            engine::Rect node = Node(c.focus)->GetComponent<engine::RectTransform>()->GetWorldRect();
            engine::Rect window = view.GetWorldRect();
            EXPECT_GE(node.x, window.x);
            EXPECT_LE(node.xMax(), window.xMax());
        }
        map->Close();
        StepSeconds(0.4);
        ASSERT_FALSE(Shown("PopupMap"));
    }
}

TEST_F(PopupMapViewTest, ATapOnAnOpenNodeClicksClosesTheMapAndFreesTheBoardLockedNodesDoNothing) {
    WinFirst(3);
    PopupMapView* map = Open();
    ASSERT_NE(map, nullptr);
    StepSeconds(0.8);
    TakeSounds();

    engine::LogCapture log;
    ASSERT_TRUE(Tap("stage@5"));
    EXPECT_THAT(TakeSounds(), IsEmpty());
    EXPECT_FALSE(map->IsClosing());

    InputTouchView* touch = KLOFramework::Singleton<InputTouchView>::instance();
    ASSERT_NE(touch, nullptr);
    touch->onTouch.AddListener([](const TouchEventArgs&) {});
    ASSERT_TRUE(Tap("stage@4"));
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click", "effect Audio/PopupClose"));
    EXPECT_TRUE(map->IsClosing());
    EXPECT_EQ(touch->onTouch.Count(), 0u);
    // The battle controller was there to be asked.
    EXPECT_FALSE(log.ContainsError("no BattleController"));
    // Nodes take no more taps while the map slides out.
    ASSERT_TRUE(Tap("stage@3"));
    EXPECT_THAT(TakeSounds(), IsEmpty());
    StepSeconds(0.3);
    EXPECT_FALSE(Shown("PopupMap"));
    EXPECT_FALSE(popups()->IsShowing(PopupType::Map));
}

TEST_F(PopupMapViewTest, AFingerDraggedAcrossTheNodesScrollsTheRowAndStartsNoStage) {
    WinFirst(3);
    PopupMapView* map = Open();
    ASSERT_NE(map, nullptr);
    StepSeconds(0.8);
    TakeSounds();
    const float before = map->parentMap->transform().LocalPosition().x;

    // From one open node across to the left: the row follows the finger at least as far as it went.
    ASSERT_TRUE(Drag("stage@4", "stage@2", 0.3));
    EXPECT_LE(map->parentMap->transform().LocalPosition().x, before - 2.f * PopupMapView::kNodeSpacing + 1.f);
    StepSeconds(1.0);  // the glide ends
    const float dragged = map->parentMap->transform().LocalPosition().x;
    EXPECT_THAT(TakeSounds(), IsEmpty());
    EXPECT_FALSE(map->IsClosing());

    // Far back to the right from the middle of the window: the row never passes its start.
    ASSERT_TRUE(Drag("scrollMap", "btnClose", 0.3));
    StepSeconds(1.0);
    EXPECT_GT(map->parentMap->transform().LocalPosition().x, dragged);
    EXPECT_LE(map->parentMap->transform().LocalPosition().x, 0.f);
    EXPECT_FALSE(map->IsClosing());
    EXPECT_TRUE(Shown("PopupMap"));
}

TEST_F(PopupMapViewTest, AFingerThatDragsWhileTheMapCentresKeepsTheRowWhereItDragsIt) {
    WinFirst(30);
    PopupMapView* map = Open();
    ASSERT_NE(map, nullptr);
    engine::Transform& row = map->parentMap->transform();
    // Where the centring takes the row when left alone.
    const float centred = map->viewPortMap->Size().x / 2.f -
                          row.InverseTransformPoint(Node(31)->transform().Position()).x;
    StepSeconds(0.3);  // the centring has begun
    const float start = row.LocalPosition().x;
    ASSERT_LT(start, 0.f);
    ASSERT_GT(start, centred);
    // Two nodes to the right, on the nodes in the window's middle.
    ASSERT_TRUE(Drag("scrollMap", "btnClose", 0.3));
    StepSeconds(1.0);
    EXPECT_GT(row.LocalPosition().x, centred + PopupMapView::kNodeSpacing);
    EXPECT_THAT(TakeSounds(), ::testing::Not(::testing::Contains("effect Audio/Click")));
}

TEST_F(PopupMapViewTest, TheCompassGlidesTheRowBackToTheCurrentStageWithTheButtonSound) {
    struct Case {
        int won;
        int target;  // the node it brings back: the focus stage, or the last one when every stage is won
        bool end;    // that node cannot reach the middle, so the row's right end meets the window's
    };
    for (Case c : {Case{30, 31, false}, Case{3, 4, false}, Case{60, 60, true}}) {
        SCOPED_TRACE(::testing::Message() << c.won << " won");
        WinFirst(c.won);
        PopupMapView* map = Open();
        ASSERT_NE(map, nullptr);
        StepSeconds(0.8);
        TakeSounds();
        engine::Transform& row = map->parentMap->transform();
        const float v = map->viewPortMap->Size().x;
        const float w = map->parentMap->Size().x;
        // Where the opening brought the row (every stage won: nowhere), or the row's far end.
        const float there = c.end ? v - w : row.LocalPosition().x;
        // The player has scrolled far from it.
        const float away = c.target > 30 ? 0.f : v - w;
        row.SetLocalPosition({away, row.LocalPosition().y, row.LocalPosition().z});
        Step();

        ASSERT_TRUE(Tap("btnCompass"));
        EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click"));
        EXPECT_FALSE(map->IsClosing());
        StepSeconds(PopupMapView::kCompassScrollSeconds / 2.f);
        const float midway = row.LocalPosition().x;
        // A glide, not a jump.
        EXPECT_GT(std::abs(midway - away), 1.f);
        EXPECT_GT(std::abs(there - midway), 1.f);
        EXPECT_EQ(midway > away, there > away);
        StepSeconds(PopupMapView::kCompassScrollSeconds / 2.f + 0.1f);
        EXPECT_NEAR(row.LocalPosition().x, there, 0.5f);
        if (c.end)
            EXPECT_NEAR(map->parentMap->GetWorldRect().xMax(), map->viewPortMap->GetWorldRect().xMax(), 0.5f);
        else
            EXPECT_NEAR(CentreX(*Node(c.target)->GetComponent<engine::RectTransform>()), CentreX(*map->viewPortMap),
                        0.5f);
        EXPECT_THAT(TakeSounds(), IsEmpty());
        map->Close();
        StepSeconds(0.4);
        ASSERT_FALSE(Shown("PopupMap"));
    }
}

TEST_F(PopupMapViewTest, OpensAndClosesByItsButtonWithTheSlidePatternAndItsSounds) {
    popups()->ShowPopup(PopupType::Map);
    PopupMapView* map = Find<PopupMapView>("PopupMap");
    ASSERT_NE(map, nullptr);
    // Unseen off to the right until it opens.
    EXPECT_EQ(map->cvgContent->Alpha(), 0.f);
    EXPECT_GT(map->content->AnchoredPosition().x, 0.f);
    EXPECT_THAT(TakeSounds(), IsEmpty());
    Step();  // the start hook opens it
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/PopupOpen"));
    Step(3);
    EXPECT_GT(map->cvgContent->Alpha(), 0.f);
    EXPECT_LT(map->cvgContent->Alpha(), 1.f);
    EXPECT_GT(map->content->AnchoredPosition().x, 0.f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(map->cvgContent->Alpha(), 1.f);
    EXPECT_FLOAT_EQ(map->content->AnchoredPosition().x, 0.f);

    ASSERT_TRUE(Tap("btnClose"));
    EXPECT_TRUE(map->IsClosing());
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click", "effect Audio/PopupClose"));
    ASSERT_TRUE(Tap("btnClose"));
    EXPECT_THAT(TakeSounds(), IsEmpty());
    StepSeconds(0.15);
    // On its way out to the left, fading.
    EXPECT_LT(map->content->AnchoredPosition().x, 0.f);
    EXPECT_LT(map->cvgContent->Alpha(), 1.f);
    StepSeconds(0.2);
    EXPECT_FALSE(Shown("PopupMap"));
    EXPECT_FALSE(popups()->IsShowing(PopupType::Map));
}

TEST_F(PopupMapViewTest, TheTrainingBattleButtonOpensTheMap) {
    ASSERT_TRUE(Tap("btnBattle"));
    Step(3);
    EXPECT_TRUE(popups()->IsShowing(PopupType::Map));
    EXPECT_NE(Node(1), nullptr);
}

}  // namespace
}  // namespace Zorvale::testing
