// Start-up of the whole game: the start scene makes ZVGame and the managers, the loading view switches to
// the training scene behind the loading popup, a fresh store gives base data, and a restart reads the store.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/battle/BattleController.h"
#include "game/data/ConfigManager.h"
#include "game/data/ZVConfig.h"
#include "tests/game/GameFixture.h"
#include "game/shell/AudioManager.h"
#include "game/shell/CanvasUIBattleView.h"
#include "game/shell/CanvasUIMenuView.h"
#include "game/shell/PopupManager.h"

namespace Zorvale::testing {
namespace {

using KLOFramework::Singleton;

class StartUp : public GameFixture {};

TEST_F(StartUp, StartSceneBootsTheGameAndRegistersTheManagers) {
    Boot();
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(engine().scenes().ActiveScene(), "start");
    // Everything is loaded inside the runner's creation hook, before any start hook of the scene.
    ASSERT_NE(game()->configs(), nullptr);
    EXPECT_FALSE(game()->configs()->stageConfig->ItemList().empty());
    EXPECT_EQ(models().models().size(), 10u);
    EXPECT_NE(game()->popupManager(), nullptr);
    EXPECT_NE(game()->audioManager(), nullptr);
    EXPECT_NE(Singleton<BattleController>::instance(), nullptr);
    // The audio table is filled by the audio manager's start hook.
    EXPECT_FALSE(game()->audioManager()->HasAudio(AudioType::Button));
    Step();
    EXPECT_TRUE(game()->audioManager()->HasAudio(AudioType::Button));
}

TEST_F(StartUp, LoadingViewSwitchesToTrainingBehindTheLoadingPopup) {
    Boot();
    PopupManager* popups = game()->popupManager();
    ZVGame* first = game();
    Step();  // start hooks: the loading view asks for the switch, the popup opens
    EXPECT_TRUE(popups->IsShowing(PopupType::Loading));
    EXPECT_EQ(CanvasUIMenuView::CanvasTranform, nullptr);

    ASSERT_TRUE(StepUntil([&] { return engine().scenes().ActiveScene() == "scn_Game"; }, 1.0));
    // The popup outlives the start scene and still covers the new one while it fades.
    EXPECT_TRUE(popups->IsShowing(PopupType::Loading));
    ASSERT_NE(CanvasUIMenuView::CanvasTranform, nullptr);
    EXPECT_EQ(CanvasUIMenuView::CanvasTranform->gameObject().Name(), "CanvasUIMenu");
    EXPECT_EQ(engine().Find("LoadingView"), nullptr);

    StepSeconds(0.5);
    EXPECT_FALSE(popups->IsShowing(PopupType::Loading));
    EXPECT_EQ(engine().Find("PopupLoading"), nullptr);
    // The runner and its managers survived the switch with the same game.
    EXPECT_EQ(game(), first);
    EXPECT_EQ(game()->popupManager(), popups);
    EXPECT_NE(engine().Find("ZVRunner"), nullptr);
}

TEST_F(StartUp, BattleSceneHasItsCanvasAndTheCanvasClearsWhenItGoes) {
    BootToTraining();
    Singleton<BattleController>::instance()->LoadScene(ZVConfig::CONST::SCENE_BATTLE_NAME);
    ASSERT_TRUE(StepUntil([&] { return engine().scenes().ActiveScene() == "scn_Battle"; }, 1.0));
    EXPECT_EQ(CanvasUIMenuView::CanvasTranform, nullptr);
    ASSERT_NE(CanvasUIBattleView::CanvasTranform, nullptr);
    EXPECT_EQ(CanvasUIBattleView::CanvasTranform->gameObject().Name(), "CanvasUIBattle");
}

TEST_F(StartUp, UnknownSceneIsLoggedAndTheLoadingPopupStillCloses) {
    BootToTraining();
    engine::LogCapture capture;
    Singleton<BattleController>::instance()->LoadScene("scn_Nowhere");
    EXPECT_TRUE(game()->popupManager()->IsShowing(PopupType::Loading));
    StepSeconds(0.5);
    EXPECT_FALSE(game()->popupManager()->IsShowing(PopupType::Loading));
    EXPECT_FALSE(capture.Errors().empty());
    EXPECT_EQ(engine().scenes().ActiveScene(), "scn_Game");
}

TEST_F(StartUp, FreshStoreGivesBaseDataToEveryModel) {
    Boot();
    const ModelManager& m = models();
    EXPECT_EQ(m.currencyModel->FoodCreate(), 60);
    EXPECT_EQ(m.factoryModel->Level(), 1);
    EXPECT_EQ(m.factoryModel->Pieces(), 0);
    EXPECT_TRUE(m.settingModel->IsSound());
    EXPECT_TRUE(m.settingModel->IsMusic());
    EXPECT_EQ(m.petListModel->CurrentPet(), nullptr);

    const auto& stages = game()->configs()->stageConfig->ItemList();
    ASSERT_EQ(m.stageListModel->StageList().size(), stages.size());
    for (size_t i = 0; i < stages.size(); ++i) EXPECT_EQ(m.stageListModel->StageList()[i]->Id(), stages[i].mapId);
    const auto& quests = game()->configs()->questConfig->ItemList();
    ASSERT_EQ(m.questListModel->QuestList().size(), quests.size());
    for (size_t i = 0; i < quests.size(); ++i) EXPECT_EQ(m.questListModel->QuestList()[i]->Id(), quests[i].id);
}

TEST_F(StartUp, RestartReadsWhatWasWrittenAndForgetsWhatWasNot) {
    BootToTraining();
    // The first game is marked by a listener on its bus. A new game may be made at the old one's address,
    // so only the mark tells them apart.
    const KLOFramework::MVC::EventTypeBase mark{"StartUp.firstGame"};
    ZVGame* before = game();
    before->eventManager.Listen(mark, KLOFramework::MVC::EventManager::EventListener([](const auto&) {}));
    models().currencyModel->SetFoodCreate(17);
    models().WriteModel<CurrencyModel>();
    models().factoryModel->SetPieces(5);  // never written

    std::string printed;
    auto r = RunScript("restart\nwait 2\n", &printed);
    ASSERT_EQ(r.exitCode, 0) << r.message;
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->eventManager.ListenerCount(mark), 0u);
    EXPECT_EQ(models().currencyModel->FoodCreate(), 17);
    EXPECT_EQ(models().factoryModel->Pieces(), 0);
    EXPECT_EQ(engine().scenes().ActiveScene(), "scn_Game");
    EXPECT_EQ(engine().FindAll("ZVRunner").size(), 1u);
    EXPECT_EQ(engine().FindAll("PopupManager").size(), 1u);
}

}  // namespace
}  // namespace Zorvale::testing
