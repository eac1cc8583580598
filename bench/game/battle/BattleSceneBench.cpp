// One frame of a battle in full swing, as a player sees it: both pets, their shots and explosions, the energy
// orbs, the floating damage texts, the HUD and both stat panels, updated and drawn by the software renderer
// into the 720 x 1280 offscreen target. Only frames during a combat are timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RetainedGraphics.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "framework/Singleton.h"
#include "framework/mvc/AppBase.h"
#include "game/battle/BattleController.h"
#include "game/battle/Pet.h"
#include "game/battle/PetBattleModel.h"
#include "game/models/ModelManager.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/ZVGame.h"
#include "bench/game/IdleFrameTiming.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
// Neither pet may fall: the bench keeps them fighting round after round.
constexpr int kEndlessHp = 1000000;

void FillSave(engine::PreferenceStore& store) {
    auto game = KLOFramework::MVC::AppBase::Create<Zorvale::ZVGame>(store);
    Zorvale::ModelManager& m = *game->models();
    m.petListModel->AddPet(std::make_shared<Zorvale::PetModel>("Pet1", 14, 9, 7));
    m.WriteAll();
}

// Plays the player's side: roll whenever allowed, ready once the power is high; keeps both pets alive.
void PlayUser(Zorvale::BattleController& battle) {
    for (Zorvale::Pet* pet : battle.Pets()) {
        Zorvale::PetBattleModel* model = pet->BattleModel();
        if (!model) continue;
        if (model->Hp() < kEndlessHp / 2) {
            model->SetMaxHp(kEndlessHp);
            model->SetHp(kEndlessHp);
        }
    }
    Zorvale::Pet* user = battle.GetUserPet();
    if (!user || !user->IsCanRollDice()) return;
    if (user->BattleModel()->Power() >= 9) user->Ready();
    else user->RollDice();
}

}  // namespace

static void BM_BattleFrameInCombat(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    const std::string previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(ZORVALE_TEST_ASSETS);
    engine::Random::Global().Seed(7);
    engine::LocalClock::Global().Set(engine::DateTime(2026, 12, 24, 18, 30, 0, 0, 120));
    {
        engine::SdlPlatform::Options options;
        options.offscreen = true;
        options.pace = false;
        auto platform = engine::SdlPlatform::Create(options);
        if (!platform) {
            state.SkipWithError("no offscreen SDL target");
        } else {
            auto store = engine::PreferenceStore::InMemory();
            FillSave(*store);
            auto audio = std::make_unique<engine::AudioSystem>();
            {
                engine::Engine eng;
                engine::RenderSystem render(eng, platform->graphics());
                engine::UiSystem ui(eng);
                const int pass = render.AddOverlayPass(0, [&ui](engine::Graphics& g) { ui.Draw(g); });
                Zorvale::GameScenes::Register(eng, *store);
                eng.scenes().LoadScene(Zorvale::GameScenes::kStartScene);
                auto frame = [&eng, &platform] {
                    eng.Tick(kFrame);
                    platform->Present();
                };
                auto battle = [] { return KLOFramework::Singleton<Zorvale::BattleController>::instance(); };
                for (int i = 0; i < 600 && !(eng.scenes().ActiveScene() == "scn_Game" && battle()); ++i) frame();
                if (battle()) battle()->StartMap(1);
                auto fighting = [&] {
                    Zorvale::BattleController* b = battle();
                    return b && eng.scenes().ActiveScene() == "scn_Battle" && !eng.Find("PopupLoading") &&
                           b->GetUserPet() && b->GetEnemyPet();
                };
                for (int i = 0; i < 900 && !fighting(); ++i) frame();
                if (!fighting()) {
                    state.SkipWithError("the battle did not come up with both pets");
                } else {
                    int combatFrames = 0;
                    for (auto _ : state) {
                        // Rounds of dice between combats are played untimed, so every timed frame is a
                        // combat frame with shots, orbs and texts in the air.
                        state.PauseTiming();
                        for (int i = 0; i < 3000 && !battle()->IsInCombat(); ++i) {
                            PlayUser(*battle());
                            frame();
                        }
                        PlayUser(*battle());
                        state.ResumeTiming();
                        frame();
                        ++combatFrames;
                    }
                    state.counters["objects"] = static_cast<double>(eng.ObjectCount());
                    state.counters["combatFrames"] = combatFrames;
                }
                Zorvale::GameScenes::DestroyAll(eng);
                render.RemoveOverlayPass(pass);
            }
        }
    }
    engine::Resources::SetRoot(previousRoot);
    engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_BattleFrameInCombat)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The battle waiting for the player's roll, drawn through the frame recorder: the pets' idle motion and
// the HUD's pulses are all that change. Its counters carry the full frame of the same run and the ratio.
static void BM_BattleFrameIdle(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    const std::string previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(ZORVALE_TEST_ASSETS);
    engine::Random::Global().Seed(7);
    engine::LocalClock::Global().Set(engine::DateTime(2026, 12, 24, 18, 30, 0, 0, 120));
    {
        engine::SdlPlatform::Options options;
        options.offscreen = true;
        options.pace = false;
        auto platform = engine::SdlPlatform::Create(options);
        if (!platform) {
            state.SkipWithError("no offscreen SDL target");
        } else {
            auto store = engine::PreferenceStore::InMemory();
            FillSave(*store);
            auto audio = std::make_unique<engine::AudioSystem>();
            {
                engine::Engine eng;
                engine::RetainedGraphics retained(platform->graphics());
                engine::RenderSystem render(eng, retained);
                engine::UiSystem ui(eng);
                const int pass = render.AddOverlayPass(0, [&ui](engine::Graphics& g) { ui.Draw(g); });
                Zorvale::GameScenes::Register(eng, *store);
                eng.scenes().LoadScene(Zorvale::GameScenes::kStartScene);
                auto frame = [&eng, &platform] {
                    eng.Tick(kFrame);
                    platform->Present();
                };
                auto battle = [] { return KLOFramework::Singleton<Zorvale::BattleController>::instance(); };
                for (int i = 0; i < 600 && !(eng.scenes().ActiveScene() == "scn_Game" && battle()); ++i) frame();
                if (battle()) battle()->StartMap(1);
                auto waiting = [&] {
                    Zorvale::BattleController* b = battle();
                    return b && eng.scenes().ActiveScene() == "scn_Battle" && !eng.Find("PopupLoading") &&
                           b->GetUserPet() && b->GetEnemyPet() && b->GetUserPet()->IsCanRollDice();
                };
                for (int i = 0; i < 900 && !waiting(); ++i) frame();
                if (!waiting()) {
                    state.SkipWithError("the battle did not come up waiting for the player's roll");
                } else {
                    for (int i = 0; i < 120; ++i) frame();
                    benchidle::TimeIdleFrames(state, retained, frame);
                }
                Zorvale::GameScenes::DestroyAll(eng);
                render.RemoveOverlayPass(pass);
            }
        }
    }
    engine::Resources::SetRoot(previousRoot);
    engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_BattleFrameIdle)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
