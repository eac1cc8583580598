// The start of the training scene.
#include "game/training/GameController.h"

#include "engine/core/Log.h"
#include "framework/Singleton.h"
#include "game/models/ModelManager.h"
#include "game/shell/PopupManager.h"
#include "game/training/PetController.h"
#include "game/training/TrainingController.h"

namespace Zorvale {

using KLOFramework::Singleton;

GameController::~GameController() { Singleton<GameController>::Unset(this); }

void GameController::Awake() { Singleton<GameController>::Set(this); }

// The start only resets the day; the board and pet come later, when MenuView::OnViewInit calls
// LoadGame.
void GameController::Start() { ResetAdsAmount(); }

void GameController::OnDestroy() {
    MVCBase::OnDestroy();
    Singleton<GameController>::Unset(this);
}

void GameController::ResetAdsAmount() {
    ModelManager* models = Singleton<ModelManager>::instance();
    if (!models || !models->userModel) {
        engine::Log::Error("GameController.ResetAdsAmount before the game has started: nothing reset");
        return;
    }
    if (models->userModel->IsPreviousDay()) models->userModel->Reset();
}

void GameController::LoadGame() {
    const ModelManager* models = Singleton<ModelManager>::instance();
    if (!models || !models->petListModel) {
        engine::Log::Error("GameController.LoadGame before the game has started: nothing loaded");
        return;
    }
    // One pet in the list is enough to choose the board. Whether the current slot holds one is
    // checked later by PetController::Load, which logs an error if it does not.
    if (!models->petListModel->PetList().empty()) {
        LoadTraining();
        return;
    }
    if (PopupManager* popups = Singleton<PopupManager>::instance()) popups->ShowPopup(PopupType::ChoosePet);
    else engine::Log::Error("GameController.LoadGame: no popup manager to show the pet choice");
}

void GameController::LoadTraining() {
    TrainingController* board = Singleton<TrainingController>::instance();
    PetController* pets = Singleton<PetController>::instance();
    // Both controllers are checked before either loads, so a missing one cannot leave a loaded
    // board without its pet.
    if (!board || !pets) {
        engine::Log::Error("GameController.LoadTraining outside the training scene: nothing loaded");
        return;
    }
    // PetController places the pet on the map it gets from this board through
    // TrainingController::map(), hence the board goes first.
    board->Load();
    pets->Load();
}

}  // namespace Zorvale
