// Fixture for the progression controllers: the models fixture's small tables and in-memory store with a
// booted ZVGame, plus an engine on which the controllers live as components. Records are read back as
// JSON so a test sees exactly what was written.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/battle/Pet.h"
#include "game/scenes/GameScenes.h"
#include "tests/game/models/ModelsFixture.h"

namespace Zorvale::testing {

class ControllersFixture : public ModelsFixture {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        ModelsFixture::SetUp();
        engine::Log::SetStderrEnabled(false);
        engine_ = std::make_unique<engine::Engine>();
    }

    void TearDown() override {
        // Hooks first, while the game still exists, so every controller takes back what it registered.
        GameScenes::DestroyAll(*engine_);
        engine_.reset();
        engine::Log::SetStderrEnabled(true);
        ModelsFixture::TearDown();
    }

    // Replaces one table of the asset root; takes effect at the next Boot.
    static void WriteTable(const std::string& name, const std::string& text) {
        std::ofstream(engine::Resources::Root() + "/Game/Configs/" + name + ".csv", std::ios::binary) << text;
    }

    // A controller on its own object: its creation hook has run, its start hook runs at the next Step.
    template <class T>
    T* Make(const std::string& name) {
        return engine_->CreateGameObject(name)->AddComponent<T>();
    }
    void Destroy(engine::Component* component) { engine_->DestroyImmediate(&component->gameObject()); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Tick(kFrame);
    }

    // A pet component for the notifications: the player's pet, or the stage enemy of stage 1.
    Pet* MakePet(bool isEnemy) {
        Pet* pet = engine_->CreateGameObject(isEnemy ? "enemy" : "pet")->AddComponent<Pet>();
        if (isEnemy) {
            // No popup manager here, so the shape is missing; that error is not what these tests look at.
            engine::LogCapture quiet;
            pet->Init(std::make_shared<PetModel>("Pet1", 1, 1, 1), true, game().configs()->stageConfig->GetConfig("1"));
        }
        return pet;
    }

    nlohmann::json RecordJson(const std::string& key) const {
        const std::string text = Record(key);
        return text == "<none>" ? nlohmann::json() : nlohmann::json::parse(text);
    }
    // The stored counter and claim of one quest, as "counter/claimed" ("missing" when not stored).
    std::string StoredQuest(int questId) const {
        const nlohmann::json record = RecordJson("KLO_MVC_QUESTLISTMODEL");
        if (record.is_null()) return "missing";
        for (const auto& quest : record["_models"])
            if (quest["_id"] == questId)
                return std::to_string(quest["_counter"].get<int>()) + (quest["_isClaim"].get<bool>() ? "/claimed" : "/open");
        return "missing";
    }

    engine::Engine& engine() { return *engine_; }

private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace Zorvale::testing
