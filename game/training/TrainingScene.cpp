// The training scene's contents.
#include "game/training/TrainingScene.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/Singleton.h"
#include "game/progression/ChoosePetController.h"
#include "game/progression/FactoryController.h"
#include "game/shell/CanvasUIMenuView.h"
#include "game/shell/SceneConstants.h"
#include "game/shell/InputTouchView.h"
#include "game/shell/Palette.h"
#include "game/shell/PopupManager.h"
#include "game/shell/UiBuild.h"
#include "game/training/GameController.h"
#include "game/training/MenuView.h"
#include "game/training/PetController.h"
#include "game/training/TrainingController.h"
#include "game/training/TrainingMap.h"

namespace Zorvale {

namespace {

using engine::GameObject;

// The meadow is drawn for the tallest and the widest screen at once (960 x 1680 px at 64 px per world
// unit, centred on the safe area), so no screen shape shows its edge; the safe area's part is the picture
// the layouts were drawn over.
constexpr engine::Vec2 kBackgroundSize{15.f, 26.25f};

}  // namespace

engine::Template TrainingScene::EvolutionEffectTemplate() {
    return {"EvolutionEffect", [](GameObject& go) {
                auto* burst = go.AddComponent<engine::SpriteRenderer>("Sprites/Board/merge");
                burst->SetSortingLayer(PetController::kEvolutionSortingLayer);
                burst->SetOrderInLayer(kEvolutionEffectOrder);
                burst->SetSize(engine::Vec2{kEvolutionEffectSize, kEvolutionEffectSize});
                // The tween is bound to the effect's transform and dies with it.
                engine::DoLocalRotate(go.transform(), 360.f, kEvolutionEffectTurnSeconds, engine::RotateMode::FullTurns)
                    .SetEase(engine::EaseType::Linear)
                    .SetLoops(-1);
            }};
}

void TrainingScene::Build(engine::Engine& e) {
    auto* camera = e.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetBackgroundColor(Palette::kTrainingSky);
    auto* background = e.CreateGameObject("background")->AddComponent<engine::SpriteRenderer>("Sprites/Board/background");
    background->SetSortingLayer("Default");
    background->SetSize(kBackgroundSize);

    BuildTrainingMap(e, nullptr);

    // The factory and pet-choice rules the HUD asks live with the training scene; quests and rewards
    // live with the run (GameScenes' start scene).
    e.CreateGameObject("FactoryController")->AddComponent<FactoryController>();
    e.CreateGameObject("ChoosePetController")->AddComponent<ChoosePetController>();

    e.CreateGameObject("GameController")->AddComponent<GameController>();
    e.CreateGameObject("TrainingController")->AddComponent<TrainingController>();
    e.CreateGameObject("PetController")->AddComponent<PetController>();

    GameObject* canvasGo = e.CreateGameObject("CanvasUIMenu");
    engine::RectTransform::Ensure(*canvasGo);
    canvasGo->AddComponent<engine::Canvas>()->SetSortingOrder(SceneConstants::kSceneCanvasOrder);
    canvasGo->AddComponent<CanvasUIMenuView>();

    // The touch surface lies under every HUD control, so the board hears only touches that miss them.
    GameObject& touch = UiBuild::Fill(e, *canvasGo, "InputTouch")->gameObject();
    touch.AddComponent<engine::Image>()->SetAlpha(0.f);
    touch.AddComponent<InputTouchView>();

    MenuView::Build(e, *canvasGo);
}

}  // namespace Zorvale
