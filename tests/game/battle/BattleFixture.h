// Battle test fixture: the real game booted headless into the training scene (so every battle template
// is registered), and every sound the audio manager plays recorded by path.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "framework/IAudioPlayer.h"
#include "game/battle/Pet.h"
#include "game/battle/PetShapes.h"
#include "game/data/ConfigManager.h"
#include "game/models/PetModel.h"
#include "game/shell/AudioManager.h"
#include "game/shell/PopupManager.h"
#include "tests/game/GameFixture.h"

namespace Zorvale::testing {

class SoundJournal : public KLOFramework::IAudioPlayer {
public:
    explicit SoundJournal(std::vector<std::string>& paths) : paths_(paths) {}
    void PlayEffect(const std::string& path, float) override { paths_.push_back(path); }
    void PlayMusic(const std::string&, float) override {}
    void StopMusic() override {}

private:
    std::vector<std::string>& paths_;
};

class BattleFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        BootToTraining();
        ASSERT_NE(game(), nullptr);
        popups_ = game()->popupManager();
        ASSERT_NE(popups_, nullptr);
        game()->audioManager()->SetPlayer(std::make_unique<SoundJournal>(sounds_));
    }

    const ConfigManager& configs() const { return *game()->configs(); }
    int StatValue(StatType type, int level) const { return configs().GetStatConfig(type, level)->value; }

    // A pet from the pet template, set up at once, as the training and battle scenes do.
    Pet* SpawnPet(std::shared_ptr<PetModel> model, bool isEnemy = false, const StageConfigItem* cfg = nullptr) {
        engine::GameObject* go = engine().Instantiate(std::string(Pet::kPath));
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        auto* pet = go->GetComponent<Pet>();
        pet->Init(std::move(model), isEnemy, cfg);
        return pet;
    }
    Pet* SpawnPlayerPet(const std::string& petId = "Pet1", int lvHp = 1, int lvAttack = 1, int lvArmor = 1) {
        return SpawnPet(std::make_shared<PetModel>(petId, lvHp, lvAttack, lvArmor));
    }
    // An enemy for a stage row of the shipped table, with the charging rule overridden when asked.
    Pet* SpawnEnemy(StageConfigItem stage) {
        const std::string petId = stage.modelId.substr(0, stage.modelId.find('_'));
        enemyStage_ = stage;
        return SpawnPet(std::make_shared<PetModel>(petId, stage.lvHp, stage.lvAttack, stage.lvArmor), true,
                        &enemyStage_);
    }
    StageConfigItem Stage(int mapId) const { return *configs().stageConfig->GetConfig(mapId); }

    int CountSounds(const std::string& path) const {
        return static_cast<int>(std::count(sounds_.begin(), sounds_.end(), path));
    }
    bool AnySoundStartsWith(const std::string& prefix) const {
        return std::any_of(sounds_.begin(), sounds_.end(),
                           [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    }

    PopupManager* popups_ = nullptr;
    std::vector<std::string> sounds_;
    StageConfigItem enemyStage_;
};

}  // namespace Zorvale::testing
