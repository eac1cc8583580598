// Battle-flow fixture: a player who owns a pet, booted into training, with every sound recorded with the
// game time it played at; helpers that load a stage, freeze the enemy's AI, set up a round's powers and
// step while noting the damage texts and energy orbs that appear.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "framework/IAudioPlayer.h"
#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleMap.h"
#include "game/battle/Pet.h"
#include "game/battle/PetBattleModel.h"
#include "game/battle/TextView.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"
#include "game/models/PetListModel.h"
#include "game/models/PetModel.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/AnalyticController.h"
#include "game/shell/AudioManager.h"
#include "game/shell/IAnalyticsService.h"
#include "tests/game/GameFixture.h"

namespace Zorvale::testing {

struct PlayedSound {
    std::string path;
    double time;
};

class TimedSoundJournal : public KLOFramework::IAudioPlayer {
public:
    TimedSoundJournal(std::vector<PlayedSound>& sounds, engine::Engine& engine) : sounds_(sounds), engine_(engine) {}
    void PlayEffect(const std::string& path, float) override { sounds_.push_back({path, engine_.time().time}); }
    void PlayMusic(const std::string&, float) override {}
    void StopMusic() override {}

private:
    std::vector<PlayedSound>& sounds_;
    engine::Engine& engine_;
};

// Stage events as sent, "name {parameters}".
class AnalyticsJournal : public IAnalyticsService {
public:
    explicit AnalyticsJournal(std::vector<std::string>& events) : events_(events) {}
    std::shared_ptr<AnalyticsOperation> InitializeAsync() override { return std::make_shared<AnalyticsOperation>(); }
    std::shared_ptr<AnalyticsOperation> CheckForRequiredConsentsAsync() override {
        return std::make_shared<AnalyticsOperation>();
    }
    void CustomData(const std::string& name, const nlohmann::ordered_json& parameters) override {
        events_.push_back(name + " " + parameters.dump());
    }

private:
    std::vector<std::string>& events_;
};

class BattleControllerFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        BootToTraining();
        models().petListModel->AddPet(std::make_shared<PetModel>("Pet1", 0));
        GameScenes::Restart(engine());
        ASSERT_TRUE(StepUntil(
            [this] { return engine().scenes().ActiveScene() == "scn_Game" && !engine().Find("PopupLoading"); }, 5.0));
        RecordSounds();
        CountAnnouncements();
    }

    // The test's listeners capture the fixture, so they go before it does.
    void TearDown() override {
        BattleController::onMapLoaded.RemoveAllListeners();
        BattleController::onRoundStart.RemoveAllListeners();
        BattleController::onStageOver.RemoveAllListeners();
        BattleController::onPetRoll12.RemoveAllListeners();
        GameFixture::TearDown();
    }

    void RecordSounds() { game()->audioManager()->SetPlayer(std::make_unique<TimedSoundJournal>(sounds_, engine())); }
    // Listeners of the test's own, cleared with the run like any other.
    void CountAnnouncements() {
        BattleController::onMapLoaded.AddListener([this] { ++mapLoaded_; });
        BattleController::onRoundStart.AddListener([this] { ++roundStarts_; });
        BattleController::onStageOver.AddListener([this](bool isWin, const StageConfigItem& cfg) {
            stageOvers_.push_back({isWin, cfg.mapId});
        });
        BattleController::onPetRoll12.AddListener([this](Pet& pet) { roll12s_.push_back(pet.IsEnemy()); });
    }

    BattleController& controller() { return *KLOFramework::Singleton<BattleController>::instance(); }

    // The run's analytics give way to one that notes the events in analytics_ and, like the one it
    // replaces, survives scene loads.
    void JournalAnalytics() {
        if (AnalyticController* old = KLOFramework::Singleton<AnalyticController>::instance())
            engine().DestroyImmediate(&old->gameObject());
        engine::GameObject* go = engine().CreateGameObject("AnalyticsJournal");
        go->AddComponent<AnalyticController>(std::make_unique<AnalyticsJournal>(analytics_));
        engine().DontDestroyOnLoad(go);
    }
    std::vector<std::string> analytics_;

    // Starts the stage and steps until its pets stand and its first round has begun.
    void EnterBattle(int mapId) {
        const int rounds = roundStarts_;
        controller().StartMap(mapId);
        ASSERT_TRUE(StepUntil([&] { return roundStarts_ > rounds; }, 5.0)) << "stage " << mapId;
        ASSERT_EQ(engine().scenes().ActiveScene(), "scn_Battle");
        ASSERT_NE(user(), nullptr);
        ASSERT_NE(enemy(), nullptr);
    }
    Pet* user() { return controller().GetUserPet(); }
    Pet* enemy() { return controller().GetEnemyPet(); }

    // Both pets declare ready with these powers; the enemy's AI is stopped before its first roll, and
    // hit points are made large unless the test sets them.
    void ReadyWithPowers(int userPower, int enemyPower, int userHp = 100000, int enemyHp = 100000) {
        enemy()->StopAI();
        for (auto [pet, power, hp] : {std::tuple{user(), userPower, userHp}, std::tuple{enemy(), enemyPower, enemyHp}}) {
            pet->BattleModel()->SetMaxHp(hp);
            pet->BattleModel()->SetHp(hp);
            pet->BattleModel()->SetPower(power);
        }
        sounds_.clear();
        combatStart_ = engine().time().time;
        user()->Ready();
        enemy()->Ready();
    }

    // Steps frame by frame, noting each new damage text and each new energy orb by the frame it came in.
    void StepNoting(double seconds, float dt = kFrame) {
        for (double t = 0; t < seconds; t += dt) {
            host().Frame(dt);
            ++frame_;
            for (engine::GameObject* go : engine().FindAll("TextView"))
                if (auto* text = go->GetComponent<TextView>(); text && seen_.insert(go->InstanceId()).second)
                    texts_.push_back(text->Desc());
            for (engine::GameObject* go : engine().FindAll("Energy"))
                if (seen_.insert(go->InstanceId()).second) ++orbsByFrame_[frame_];
        }
    }
    std::vector<int> OrbGroups() const {
        std::vector<int> groups;
        for (const auto& [frame, count] : orbsByFrame_) groups.push_back(count);
        return groups;
    }

    std::vector<double> TimesOf(const std::string& path) const {
        std::vector<double> times;
        for (const PlayedSound& s : sounds_)
            if (s.path == path) times.push_back(s.time);
        return times;
    }
    int CountOf(const std::string& path) const { return static_cast<int>(TimesOf(path).size()); }

    int PetCount() {
        int n = 0;
        for (engine::Transform* root : engine().Roots()) n += CountPets(*root);
        return n;
    }
    static int CountPets(engine::Transform& t) {
        int n = t.gameObject().GetComponent<Pet>() ? 1 : 0;
        for (engine::Transform* child : t.Children()) n += CountPets(*child);
        return n;
    }

    std::vector<PlayedSound> sounds_;
    int mapLoaded_ = 0;
    int roundStarts_ = 0;
    std::vector<std::pair<bool, int>> stageOvers_;
    std::vector<bool> roll12s_;
    double combatStart_ = 0;
    int64_t frame_ = 0;
    std::set<uint64_t> seen_;
    std::vector<std::string> texts_;
    std::map<int64_t, int> orbsByFrame_;
};

}  // namespace Zorvale::testing
