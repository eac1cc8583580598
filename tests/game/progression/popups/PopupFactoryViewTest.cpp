// The factory popup in the running game: its three situations (short of pieces, enough, the top level),
// a level that costs nothing, pieces changing while it is open, the upgrade to the top with the medal's
// spin, bad tables and a missing controller, a popup destroyed in the middle of an upgrade, and the
// scale pattern with its sounds. The factory table is swapped for a small one: 1 costs 10, 2 costs 0,
// 3 costs 30 and 4 is the top.
#include "game/progression/popups/PopupFactoryView.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/ConfigManager.h"
#include "game/progression/FactoryController.h"
#include "game/progression/popups/PopupChoosePet.h"
#include "game/progression/popups/PopupTransition.h"
#include "tests/TestFolder.h"
#include "tests/game/progression/popups/PopupsFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

class PopupFactoryViewTest : public PopupsFixture {
protected:
    void SetUp() override {
        PopupsFixture::SetUp();
        BootJournalled();
        // A new player's scene opens the pet choice on its own; these tests want the factory alone.
        StepSeconds(0.1);
        if (PopupChoosePet* choose = Find<PopupChoosePet>("PopupChoosePet")) choose->Close();
        StepSeconds(0.5);
        UseFactoryTable("lv,pieces\n1,10\n2,0\n3,30\n4,40\n");
        TakeSounds();
    }
    void TearDown() override {
        PopupsFixture::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(tableRoot_, ec);
    }

    // Reloads the running game's factory table from this text; the shipped assets stay untouched.
    void UseFactoryTable(const std::string& csv) {
        tableRoot_ = zorvaletest::TestFolder("zorvale-factory");
        std::filesystem::create_directories(tableRoot_ / "Game" / "Configs");
        std::ofstream(tableRoot_ / "Game" / "Configs" / "Export_Factory.csv", std::ios::binary) << csv;
        const std::string shipped = engine::Resources::Root();
        engine::Resources::SetRoot(tableRoot_.string());
        game()->configs()->factoryConfig->Load();
        engine::Resources::SetRoot(shipped);
    }

    void Hold(int level, int pieces) {
        models().factoryModel->SetLevel(level);
        models().factoryModel->SetPieces(pieces);
    }
    // Opens at that level and steps until the keys have refreshed and the bar has reached its value.
    PopupFactoryView* Open(int level, int pieces) {
        Hold(level, pieces);
        popups()->ShowPopup(PopupType::Factory);
        StepSeconds(0.3);
        return Find<PopupFactoryView>("PopupFactory");
    }
    void CloseAndWait(PopupFactoryView* view) {
        view->Close();
        StepSeconds(0.4);
        ASSERT_FALSE(Shown("PopupFactory"));
        TakeSounds();
    }
    static std::string Sprite(const engine::Ref<engine::Image>& image) { return image ? image->SpritePath() : "?"; }
    static std::string FoodName(int level) {
        std::string name = "food (";
        name += std::to_string(level);
        name += ')';
        return name;
    }
    static bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->ActiveInHierarchy(); }
    static float CentreX(const engine::Component& c) {
        const engine::Rect r = c.gameObject().GetComponent<engine::RectTransform>()->GetWorldRect();
        return r.x + r.width * 0.5f;
    }

    std::filesystem::path tableRoot_;
};

// What every situation shows: the button, its label, the count, the bar and which foods.
TEST_F(PopupFactoryViewTest, ShowsEachSituationOfTheButtonTheCountTheBarAndTheFoods) {
    enum Fill { Normal, Full, TopLevel };
    enum Face { Off, On, Max };
    struct Case {
        const char* what;
        int level, pieces;
        Face face;
        const char* count;
        float bar;
        Fill fill;
        const char* currentExp;
        const char* nextExp;  // nullptr: no next food at the top
    };
    const Case cases[] = {
        {"nothing held", 1, 0, Off, "0 / 10", 0.f, Normal, "10 Exp", "23 Exp"},
        {"short of pieces", 1, 3, Off, "3 / 10", 0.3f, Normal, "10 Exp", "23 Exp"},
        {"exactly enough", 1, 10, On, "10 / 10", 1.f, Full, "10 Exp", "23 Exp"},
        {"more than enough", 1, 15, On, "15 / 10", 1.f, Full, "10 Exp", "23 Exp"},
        // A level that costs nothing is paid already: a full bar, never 0 / 0.
        {"a cost of 0", 2, 0, On, "0 / 0", 1.f, Full, "23 Exp", "53 Exp"},
        // Below the top, the next food is the top level's.
        {"below the top", 3, 12, Off, "12 / 30", 0.4f, Normal, "53 Exp", "122 Exp"},
        {"the top", 4, 7, Max, "", 1.f, TopLevel, "122 Exp", nullptr},
        {"the top, nothing held", 4, 0, Max, "", 1.f, TopLevel, "122 Exp", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopupFactoryView* view = Open(c.level, c.pieces);
        ASSERT_NE(view, nullptr);
        const std::string faces[] = {view->sprOff, view->sprOn, view->sprMax};
        const std::string fills[] = {view->sprSliderdProgressNormal, view->sprSliderdProgressMax,
                                     view->sprSliderdProgressMaxLevel};
        EXPECT_EQ(Sprite(view->imgBtnUpgrade), faces[c.face]);
        EXPECT_EQ(view->txtButtonUpgrade->GetText(), c.face == Max ? "MAX UPGRADE" : "Upgrade");
        EXPECT_EQ(view->btnUpgrade->Interactable(), c.face == On);
        EXPECT_EQ(view->txtPiecesProgress->GetText(), c.count);
        EXPECT_FLOAT_EQ(view->sldProgress->Value(), c.bar);
        EXPECT_FALSE(std::isnan(view->sldProgress->Value()));
        EXPECT_EQ(Sprite(view->imgFillSliderProgress), fills[c.fill]);

        EXPECT_EQ(view->txtLv->GetText(), std::to_string(c.level));
        EXPECT_EQ(view->txtCurrentLv->GetText(), std::to_string(c.level));
        EXPECT_EQ(view->txtCurrentExp->GetText(), c.currentExp);
        EXPECT_THAT(Sprite(view->imgCurrent), EndsWith(FoodName(c.level)));
        EXPECT_EQ(Active(view->goArrow), c.nextExp != nullptr);
        EXPECT_EQ(Active(view->goNextFood), c.nextExp != nullptr);
        // Alone at the top, the current food stands in the middle.
        if (c.nextExp)
            EXPECT_LT(CentreX(*view->imgCurrent), CentreX(*view->content) - 100.f);
        else
            EXPECT_NEAR(CentreX(*view->imgCurrent), CentreX(*view->content), 0.5f);
        if (c.nextExp) {
            EXPECT_EQ(view->txtNextLv->GetText(), std::to_string(c.level + 1));
            EXPECT_EQ(view->txtNextExp->GetText(), c.nextExp);
            EXPECT_THAT(Sprite(view->imgNext), EndsWith(FoodName(c.level + 1)));
        }
        CloseAndWait(view);
    }
}

TEST_F(PopupFactoryViewTest, PiecesChangingWhileOpenRefreshTheButtonTheCountAndTheBarInAFifteenthOfASecond) {
    PopupFactoryView* view = Open(1, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->sldProgress->Value(), 0.f);

    models().factoryModel->SetPieces(4);
    EXPECT_EQ(view->txtPiecesProgress->GetText(), "4 / 10");
    StepSeconds(0.075);
    EXPECT_GT(view->sldProgress->Value(), 0.f);
    EXPECT_LT(view->sldProgress->Value(), 0.4f);
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(view->sldProgress->Value(), 0.4f);
    EXPECT_FALSE(view->btnUpgrade->Interactable());

    // Past the cost the bar is full (the slider clamps 1.2) and the upgrade is offered.
    models().factoryModel->SetPieces(12);
    EXPECT_EQ(Sprite(view->imgBtnUpgrade), view->sprOn);
    EXPECT_TRUE(view->btnUpgrade->Interactable());
    EXPECT_EQ(Sprite(view->imgFillSliderProgress), view->sprSliderdProgressMax);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(view->sldProgress->Value(), 1.f);

    // And back below it, from the full bar.
    models().factoryModel->SetPieces(9);
    EXPECT_EQ(view->txtPiecesProgress->GetText(), "9 / 10");
    EXPECT_EQ(Sprite(view->imgBtnUpgrade), view->sprOff);
    EXPECT_FALSE(view->btnUpgrade->Interactable());
    EXPECT_EQ(Sprite(view->imgFillSliderProgress), view->sprSliderdProgressNormal);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(view->sldProgress->Value(), 0.9f);
    // Pieces are not a new level: the medal stays still.
    EXPECT_EQ(view->imgMedal->transform().LocalScale(), engine::Vec3(1.f, 1.f, 1.f));
}

TEST_F(PopupFactoryViewTest, UpgradingToTheTopSpendsThePiecesShowsMaxUpgradeHidesTheNextFoodAndSpinsTheMedal) {
    PopupFactoryView* view = Open(3, 35);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->btnUpgrade->Interactable());
    TakeSounds();

    ASSERT_TRUE(Tap("btnUpgrade"));
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Upgrade"));
    EXPECT_EQ(models().factoryModel->Level(), 4);
    EXPECT_EQ(models().factoryModel->Pieces(), 5);
    EXPECT_EQ(nlohmann::json::parse(store().GetString("KLO_MVC_FACTORYMODEL")),
              (nlohmann::json{{"_level", 4}, {"_pieces", 5}}));

    EXPECT_EQ(view->txtLv->GetText(), "4");
    EXPECT_EQ(view->txtCurrentLv->GetText(), "4");
    EXPECT_EQ(view->txtCurrentExp->GetText(), "122 Exp");
    EXPECT_FALSE(Active(view->goArrow));
    EXPECT_FALSE(Active(view->goNextFood));
    EXPECT_EQ(view->txtButtonUpgrade->GetText(), "MAX UPGRADE");
    EXPECT_EQ(Sprite(view->imgBtnUpgrade), view->sprMax);
    EXPECT_FALSE(view->btnUpgrade->Interactable());
    EXPECT_EQ(view->txtPiecesProgress->GetText(), "");
    // At the top the bar is full at once, not tweened.
    EXPECT_FLOAT_EQ(view->sldProgress->Value(), 1.f);
    EXPECT_EQ(Sprite(view->imgFillSliderProgress), view->sprSliderdProgressMaxLevel);

    // The medal grows towards 4.5 and turns about its vertical axis, then comes back to rest.
    const engine::Transform& medal = view->imgMedal->transform();
    StepSeconds(0.15);
    EXPECT_GT(medal.LocalScale().x, 2.f);
    EXPECT_LT(medal.LocalScale().x, 4.5f);
    EXPECT_GT(medal.LocalEulerAngles().y, 90.f);
    StepSeconds(0.15);
    EXPECT_NEAR(medal.LocalScale().x, 4.5f, 0.05f);
    EXPECT_NEAR(medal.LocalEulerAngles().y, 360.f, 5.f);
    StepSeconds(0.35);
    EXPECT_EQ(medal.LocalScale(), engine::Vec3(1.f, 1.f, 1.f));
    EXPECT_EQ(medal.LocalEulerAngles(), engine::Vec3(0.f, 0.f, 0.f));

    // The button is dead at the top.
    ASSERT_TRUE(Tap("btnUpgrade"));
    EXPECT_EQ(models().factoryModel->Level(), 4);
    EXPECT_THAT(TakeSounds(), IsEmpty());
}

TEST_F(PopupFactoryViewTest, ALevelThatCostsNothingUpgradesForNothingAndTheNextLevelStartsEmpty) {
    PopupFactoryView* view = Open(2, 0);
    ASSERT_NE(view, nullptr);
    engine::LogCapture capture;
    ASSERT_TRUE(Tap("btnUpgrade"));
    EXPECT_EQ(models().factoryModel->Level(), 3);
    EXPECT_EQ(models().factoryModel->Pieces(), 0);
    EXPECT_THAT(capture.Errors(), IsEmpty());
    EXPECT_EQ(view->txtPiecesProgress->GetText(), "0 / 30");
    EXPECT_EQ(Sprite(view->imgBtnUpgrade), view->sprOff);
    EXPECT_EQ(Sprite(view->imgFillSliderProgress), view->sprSliderdProgressNormal);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(view->sldProgress->Value(), 0.f);
}

TEST_F(PopupFactoryViewTest, AnUpgradeDuringTheMedalsSpinStartsItAgainFromRest) {
    // 10 pays level 1, and level 2 costs nothing: two upgrades in a row.
    PopupFactoryView* view = Open(1, 10);
    ASSERT_NE(view, nullptr);
    const engine::Transform& medal = view->imgMedal->transform();
    ASSERT_TRUE(Tap("btnUpgrade"));
    StepSeconds(0.2);
    ASSERT_GT(medal.LocalScale().x, 2.f);
    ASSERT_TRUE(Tap("btnUpgrade"));
    EXPECT_EQ(models().factoryModel->Level(), 3);
    // Back near rest: the new spin has run for the one frame of the tap's release.
    EXPECT_LT(medal.LocalScale().x, 1.5f);
    EXPECT_LT(medal.LocalEulerAngles().y, 45.f);
    StepSeconds(0.3);
    EXPECT_NEAR(medal.LocalScale().x, 4.5f, 0.05f);
    // Both spins together would leave the medal larger than it began; the second alone ends at rest.
    StepSeconds(0.35);
    EXPECT_EQ(medal.LocalScale(), engine::Vec3(1.f, 1.f, 1.f));
    EXPECT_EQ(medal.LocalEulerAngles(), engine::Vec3(0.f, 0.f, 0.f));
}

TEST_F(PopupFactoryViewTest, LevelsPastTheFoodTableAndAMissingControllerAreLoggedAndOfferNothing) {
    {
        engine::LogCapture capture;
        // Level 41 is beyond the shipped food table's 40 rows (and above this factory's top).
        PopupFactoryView* view = Open(41, 3);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(capture.ContainsError("Export_Food has no row for level 41"));
        EXPECT_TRUE(capture.ContainsError("No food sprite for level 41"));
        EXPECT_EQ(view->txtCurrentLv->GetText(), "41");
        EXPECT_EQ(view->txtCurrentExp->GetText(), "");
        EXPECT_EQ(view->txtButtonUpgrade->GetText(), "MAX UPGRADE");
        EXPECT_FALSE(view->btnUpgrade->Interactable());
        CloseAndWait(view);
    }
    {
        // Without the scene's controller there is no rule to upgrade by: the popup says so and offers nothing.
        engine::GameObject* controller = engine().Find("FactoryController");
        ASSERT_NE(controller, nullptr);
        engine().DestroyImmediate(controller);
        engine::LogCapture capture;
        PopupFactoryView* view = Open(1, 50);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(capture.ContainsError("no FactoryController"));
        EXPECT_FALSE(view->btnUpgrade->Interactable());
        EXPECT_EQ(view->txtPiecesProgress->GetText(), "");
        view->btnUpgrade->SetInteractable(true);
        ASSERT_TRUE(Tap("btnUpgrade"));
        EXPECT_EQ(models().factoryModel->Level(), 1);
        EXPECT_EQ(models().factoryModel->Pieces(), 50);
    }
}

TEST_F(PopupFactoryViewTest, APopupDestroyedByAnEarlierListenerOfTheUpgradeIsSkippedAndHearsNothingMore) {
    // A listener registered before the popup, so it runs first in each dispatch: it takes the popup
    // away as the level changes, before the popup's own refresh of that change and the piece change
    // that follows in the same upgrade.
    engine::Ref<engine::GameObject> popup;
    int heard = 0;
    const KLOFramework::MVC::EventManager::EventListener destroyer([&](const KLOFramework::MVC::EventBase&) {
        engine::GameObject* go = popup.Get();
        if (!go) return;
        ++heard;
        engine().DestroyImmediate(go);
    });
    game()->eventManager.Listen(FactoryModel::dataChangedEvent, destroyer);
    PopupFactoryView* view = Open(1, 25);
    ASSERT_NE(view, nullptr);
    popup = engine::Ref<engine::GameObject>(&view->gameObject());

    KLOFramework::Singleton<FactoryController>::instance()->UpgradeFactory();
    game()->eventManager.UnListen(FactoryModel::dataChangedEvent, destroyer);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(popup);
    EXPECT_FALSE(popups()->IsShowing(PopupType::Factory));
    EXPECT_EQ(models().factoryModel->Level(), 2);
    EXPECT_EQ(models().factoryModel->Pieces(), 15);
    StepSeconds(0.7);  // nothing of the gone medal or bar may still run
    // The factory can be opened again, and shows the upgrade.
    view = Open(2, 15);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->txtLv->GetText(), "2");
}

TEST_F(PopupFactoryViewTest, OpensFromTheHudAndClosesByItsButtonWithTheScalePatternAndItsSounds) {
    models().factoryModel->SetPieces(50);
    ASSERT_TRUE(Tap("btnUpgrade"));  // the HUD's factory button
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click"));
    PopupFactoryView* view = Find<PopupFactoryView>("PopupFactory");
    ASSERT_NE(view, nullptr);
    const engine::Transform& panel = view->content->transform();
    EXPECT_EQ(panel.LocalScale().x, PopupTransition::kClosedScale);
    // Its first frame, before the view initialises, already shows the factory as it stands.
    EXPECT_EQ(view->txtLv->GetText(), "1");
    EXPECT_EQ(view->txtNextLv->GetText(), "2");
    EXPECT_EQ(view->txtPiecesProgress->GetText(), "50 / 10");
    EXPECT_EQ(Sprite(view->imgBtnUpgrade), view->sprOn);
    Step();
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/PopupOpen"));
    StepSeconds(0.3);
    EXPECT_EQ(panel.LocalScale(), engine::Vec3(1.f, 1.f, 1.f));

    ASSERT_TRUE(Tap("btnClose"));
    EXPECT_TRUE(view->IsClosing());
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click", "effect Audio/PopupClose"));
    // While it shrinks, the upgrade button it still shows does nothing.
    ASSERT_TRUE(Tap("btnUpgrade"));
    EXPECT_EQ(models().factoryModel->Level(), 1);
    EXPECT_THAT(TakeSounds(), IsEmpty());
    StepSeconds(0.3);
    EXPECT_FALSE(Shown("PopupFactory"));
    EXPECT_FALSE(popups()->IsShowing(PopupType::Factory));
}

}  // namespace
}  // namespace Zorvale::testing
