// Scene-test fixture: the real game booted headless on an in-memory store with the shipped assets, a
// fixed seed and a fixed local clock. Frames step at 60 Hz of game time, taps and drags find objects by
// name, and the models are read through the running ZVGame. It is also a script host, so tests can run
// automation scripts against the same game.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/automation/ObjectLocator.h"
#include "engine/automation/ScriptHost.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "framework/Singleton.h"
#include "game/models/ModelManager.h"
#include "game/scenes/AdsScriptStep.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameScriptSteps.h"
#include "game/shell/ZVGame.h"

namespace Zorvale::testing {

class GameHost : public engine::ScriptHost {
public:
    GameHost() : ui_(engine_) { engine_.SetAdvancesClock(true); }

    engine::Engine& engine() override { return engine_; }
    void Frame(float dt) override { engine_.Tick(dt); }
    bool CanScreenshot() const override { return false; }
    bool Screenshot(const std::string&) override { return false; }
    // The same look-up as the shipped program's.
    std::optional<engine::Vec2> ScreenPointOf(std::string_view objectName) override {
        return engine::ObjectLocator::ScreenPointOf(engine_, objectName);
    }
    engine::UiSystem& ui() { return ui_; }

private:
    engine::Engine engine_;
    engine::UiSystem ui_;
};

class GameFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = engine::ScriptRunner::kFrameStep;
    static constexpr uint64_t kSeed = 12345;
    // 2026-12-23 08:49:13 at UTC+02:00.
    static engine::DateTime Start() { return engine::DateTime(2026, 12, 23, 8, 49, 13, 0, 120); }

    void SetUp() override {
        previousRoot_ = engine::Resources::Root();
        previousNow_ = engine::LocalClock::Global().Now();
        engine::Resources::SetRoot(ZORVALE_TEST_ASSETS);
        engine::Random::Global().Seed(kSeed);
        engine::LocalClock::Global().Set(Start());
        engine::Log::SetStderrEnabled(false);
        store_ = engine::PreferenceStore::InMemory();
        audio_ = std::make_unique<engine::AudioSystem>();
        host_ = std::make_unique<GameHost>();
        GameScenes::Register(host_->engine(), *store_);
    }

    void TearDown() override {
        Shutdown();
        host_.reset();
        audio_.reset();
        engine::Log::SetStderrEnabled(true);
        engine::Resources::SetRoot(previousRoot_);
        engine::LocalClock::Global().Set(previousNow_);
    }

    // Builds the start scene: the runner makes the game, the managers register.
    void Boot() { engine().scenes().LoadScene(GameScenes::kStartScene); }
    // Boots and steps until the training scene is there and the loading popup has gone.
    void BootToTraining(double maxSeconds = 3.0) {
        Boot();
        StepUntil([this] { return engine().scenes().ActiveScene() == "scn_Game" && !engine().Find("PopupLoading"); },
                  maxSeconds);
    }
    // Every object goes, hooks included, as at the program's shutdown; the store stays.
    void Shutdown() {
        if (host_) GameScenes::DestroyAll(engine());
    }
    // The engine goes without any destroy hook, as when the program's host is torn down; nothing of the
    // fixture that needs the engine may be used after it.
    void DestroyEngine() { host_.reset(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) host_->Frame(kFrame);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
    // Steps until the condition holds; false when it did not within maxSeconds of game time.
    template <class Fn>
    bool StepUntil(Fn&& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += kFrame) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // Press and release on the topmost active object of that name; false when none is shown.
    bool Tap(const std::string& name) {
        std::ostringstream out;
        engine::ScriptRunner runner(*host_, out);
        std::string error;
        auto point = runner.ResolvePoint(name, error);
        if (!point) return false;
        runner.Tap(*point);
        return true;
    }
    bool Drag(const std::string& from, const std::string& to, double seconds) {
        std::ostringstream out;
        engine::ScriptRunner runner(*host_, out);
        std::string error;
        auto a = runner.ResolvePoint(from, error), b = runner.ResolvePoint(to, error);
        if (!a || !b) return false;
        runner.Drag(*a, *b, seconds);
        return true;
    }

    // Runs a script with the game's steps; its printed lines land in `out`.
    engine::ScriptResult RunScript(const std::string& text, std::string* printed = nullptr) {
        std::ostringstream out;
        engine::ScriptRunner runner(*host_, out);
        GameScriptSteps steps;
        steps.Install(runner);
        AddAdsScriptStep(runner);
        engine::ScriptResult r = runner.RunText(text);
        if (printed) *printed = out.str();
        return r;
    }

    engine::Engine& engine() { return host_->engine(); }
    GameHost& host() { return *host_; }
    engine::PreferenceStore& store() { return *store_; }
    ZVGame* game() const { return KLOFramework::Singleton<ZVGame>::instance(); }
    ModelManager& models() const { return *game()->models(); }

private:
    std::unique_ptr<engine::PreferenceStore> store_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<GameHost> host_;
    std::string previousRoot_;
    engine::DateTime previousNow_ = engine::DateTime::MinValue();
};

}  // namespace Zorvale::testing
