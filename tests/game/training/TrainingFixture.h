// Training-scene fixture: the real game booted headless into the training scene, with a stored pet
// (or none, for the first start), a recorder in place of the sound output, and short-cuts to the
// scene's controllers, views and the current pet.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/IAudioPlayer.h"
#include "framework/Singleton.h"
#include "game/battle/Pet.h"
#include "game/battle/PetShape.h"
#include "game/data/ConfigManager.h"
#include "game/shell/AudioManager.h"
#include "game/scenes/GameScenes.h"
#include "game/training/MenuView.h"
#include "game/training/PetController.h"
#include "game/training/TrainingController.h"
#include "game/training/TrainingMap.h"
#include "tests/game/GameFixture.h"

namespace Zorvale::testing {

class RecordingAudio : public KLOFramework::IAudioPlayer {
public:
    explicit RecordingAudio(std::vector<std::string>& journal) : journal_(journal) {}
    void PlayEffect(const std::string& path, float) override { journal_.push_back("effect " + path); }
    void PlayMusic(const std::string& path, float) override { journal_.push_back("music " + path); }
    void StopMusic() override { journal_.push_back("stop"); }

private:
    std::vector<std::string>& journal_;
};

class TrainingFixture : public GameFixture {
protected:
    // Boots into the training scene of a player who owns petId (in slot 0). The first boot makes the pet
    // and writes it; the restart reads it back like a returning player's start.
    void StartWithPet(const std::string& petId = "Pet1") {
        BootToTraining();
        models().petListModel->AddPet(std::make_shared<PetModel>(petId, 0));
        Restart();
    }
    // The game stops and starts again on the same store, up to a running training scene.
    void Restart() {
        GameScenes::Restart(engine());
        RecordAudio();
        ASSERT_TRUE(StepUntil(
            [this] {
                return engine().scenes().ActiveScene() == "scn_Game" && !engine().Find("PopupLoading") &&
                       menu() && menu()->IsInited();
            },
            5.0));
        Step(2);  // the pet's own start hook
    }
    void RecordAudio() {
        if (AudioManager* audio = KLOFramework::Singleton<AudioManager>::instance())
            audio->SetPlayer(std::make_unique<RecordingAudio>(journal_));
    }
    int Played(const std::string& entry) const {
        return static_cast<int>(std::count(journal_.begin(), journal_.end(), entry));
    }
    void ClearJournal() { journal_.clear(); }

    PetController* pets() const { return KLOFramework::Singleton<PetController>::instance(); }
    TrainingController* board() const { return KLOFramework::Singleton<TrainingController>::instance(); }
    MenuView* menu() const {
        engine::GameObject* go = const_cast<TrainingFixture*>(this)->engine().Find("MenuView");
        return go ? go->GetComponent<MenuView>() : nullptr;
    }
    PetModel& pet() const { return *models().petListModel->CurrentPet(); }
    Pet* petView() const { return pets() ? pets()->pet.Get() : nullptr; }
    // The model id of the shape the pet shows ("Pet1_2"), "" without one.
    std::string ShapeName() const {
        Pet* p = petView();
        return p && p->PetShape() ? p->PetShape()->gameObject().Name() : "";
    }
    const ConfigManager& configs() const { return *game()->configs(); }
    const EvolutionConfigItem& Evolution(const std::string& petId = "Pet1") const {
        return *configs().evolutionConfig->GetConfig(petId);
    }
    double Need(StatType stat, int level) const { return configs().GetStatConfig(stat, level)->exp; }
    std::string Text(const std::string& name) {
        engine::GameObject* go = engine().Find(name);
        engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<no " + name + ">";
    }

    std::vector<std::string> journal_;
};

}  // namespace Zorvale::testing
