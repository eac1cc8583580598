// Scene data of the start, training and battle scenes.
#include "game/scenes/GameScenes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattleMap.h"
#include "game/data/ZVConfig.h"
#include "game/progression/GuideController.h"
#include "game/progression/ProgressionFeature.h"
#include "game/progression/QuestController.h"
#include "game/progression/RewardController.h"
#include "game/scenes/LoadingView.h"
#include "game/scenes/ZVRunner.h"
#include "game/shell/AdsManager.h"
#include "game/shell/AnalyticController.h"
#include "game/shell/AudioManager.h"
#include "game/shell/CanvasUIBattleView.h"
#include "game/shell/DesktopAdsService.h"
#include "game/shell/GameRegistry.h"
#include "game/shell/Palette.h"
#include "game/shell/PopupManager.h"
#include "game/shell/SceneConstants.h"
#include "game/training/TrainingFeature.h"
#include "game/training/TrainingScene.h"

namespace Zorvale {

namespace {

using engine::Color;
using engine::GameObject;

void MainCamera(engine::Engine& e, Color background) {
    GameObject* go = e.CreateGameObject("Main Camera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetBackgroundColor(background);
}

// A root screen-space canvas under the popups.
GameObject* SceneCanvas(engine::Engine& e, const std::string& name) {
    GameObject* go = e.CreateGameObject(name);
    engine::RectTransform::Ensure(*go);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(SceneConstants::kSceneCanvasOrder);
    return go;
}

void BuildStart(engine::Engine& e, engine::PreferenceStore& store, const GameScenes::Settings& settings,
                const PopupAssets& assets) {
    MainCamera(e, Palette::kStartBackground);

    // The runner goes first: its creation hook makes the game, so every table and model is loaded
    // before any other component of the scene wakes.
    GameObject* runnerGo = e.CreateGameObject("ZVRunner");
    runnerGo->AddComponent<ZVRunner>(store);

    // The managers live below the runner, so they survive scene loads with it.
    GameObject* popupGo = e.CreateGameObject("PopupManager", &runnerGo->transform());
    GameObject* container = e.CreateGameObject("PopupContainer", &popupGo->transform());
    auto* popups = popupGo->AddComponent<PopupManager>(assets);
    popups->rootContainer = engine::Ref<GameObject>(container);

    e.CreateGameObject("AudioManager", &runnerGo->transform())->AddComponent<AudioManager>();
    e.CreateGameObject("BattleController", &runnerGo->transform())->AddComponent<BattleController>();
    // Battles are counted and won stages paid in either scene, so these two last the whole run.
    e.CreateGameObject("QuestController", &runnerGo->transform())->AddComponent<QuestController>();
    e.CreateGameObject("RewardController", &runnerGo->transform())->AddComponent<RewardController>();
    // The first-session guide leads across all three scenes; its hand is made in each scene it points into.
    e.CreateGameObject("GuideController", &runnerGo->transform())->AddComponent<GuideController>();
    e.CreateGameObject("AdsManager", &runnerGo->transform())
        ->AddComponent<AdsManager>(std::make_unique<DesktopAdsService>(settings.adsMode));
    e.CreateGameObject("AnalyticController", &runnerGo->transform())->AddComponent<AnalyticController>();

    e.CreateGameObject("LoadingView")->AddComponent<LoadingView>();
}

void BuildTraining(engine::Engine& e) { TrainingScene::Build(e); }

void BuildBattle(engine::Engine& e) {
    MainCamera(e, Palette::kBattleBackground);
    BuildBattleMap(e, nullptr);
    SceneCanvas(e, "CanvasUIBattle")->AddComponent<CanvasUIBattleView>();
}

}  // namespace

void GameScenes::Register(engine::Engine& engine, engine::PreferenceStore& store,
                          std::shared_ptr<const Settings> settings) {
    auto registry = std::make_shared<GameRegistry>(engine);
    TrainingFeature::Register(*registry);
    BattleFeature::Register(*registry);
    ProgressionFeature::Register(*registry);

    if (!settings) settings = std::make_shared<const Settings>();
    std::shared_ptr<const GameRegistry> features = std::move(registry);
    engine.scenes().Register(kStartScene, [&store, settings, features](engine::Engine& e) {
        BuildStart(e, store, *settings, features->assets());
    });
    engine.scenes().Register(ZVConfig::CONST::SCENE_TRAINING_NAME, BuildTraining);
    engine.scenes().Register(ZVConfig::CONST::SCENE_BATTLE_NAME, BuildBattle);
}

void GameScenes::Restart(engine::Engine& engine) {
    if (AudioManager* audio = KLOFramework::Singleton<AudioManager>::instance()) audio->StopMusic();
    DestroyAll(engine);
    engine.scenes().LoadScene(kStartScene);
}

void GameScenes::DestroyAll(engine::Engine& engine) {
    engine.DestroySceneObjects();
    // Held by handle: a hook of one root may destroy another at once. A hook that makes a new root on
    // every destroy must not keep this going for ever, hence the bounded passes.
    constexpr int kPasses = 8;
    for (int pass = 0; pass < kPasses && !engine.Roots().empty(); ++pass) {
        std::vector<engine::Ref<engine::GameObject>> roots;
        roots.reserve(engine.Roots().size());
        for (engine::Transform* t : engine.Roots()) roots.emplace_back(&t->gameObject());
        for (const auto& root : roots)
            if (engine::GameObject* go = root.Get()) engine.DestroyImmediate(go);
    }
    if (!engine.Roots().empty())
        engine::Log::Error("GameScenes: destroy hooks keep making objects; " + std::to_string(engine.Roots().size()) +
                           " root objects are left");
}

}  // namespace Zorvale
