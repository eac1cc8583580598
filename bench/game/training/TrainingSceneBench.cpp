// One frame of the training scene as a player sees it: a full board of twelve items, the pet, the HUD and
// the three stat panels, updated and drawn by the software renderer into the 720 x 1280 offscreen target.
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
#include "game/models/ModelManager.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/ZVGame.h"
#include "game/training/PetController.h"
#include "game/training/TrainingController.h"
#include "bench/game/IdleFrameTiming.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// A returning player's save: one pet halfway through its second form, twelve items on the board.
void FillSave(engine::PreferenceStore& store) {
    auto game = KLOFramework::MVC::AppBase::Create<Zorvale::ZVGame>(store);
    Zorvale::ModelManager& m = *game->models();
    m.petListModel->AddPet(std::make_shared<Zorvale::PetModel>("Pet1", 14, 9, 7));
    for (int slot = 0; slot < 12; ++slot)
        m.foodListModel->AddFood(std::make_shared<Zorvale::FoodModel>(slot % 6 + 1, slot));
    m.WriteAll();
}

}  // namespace

static void BM_TrainingSceneFrameFullBoard(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    const std::string previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(ZORVALE_TEST_ASSETS);
    engine::Random::Global().Seed(7);
    engine::LocalClock::Global().Set(engine::DateTime(2026, 12, 23, 8, 49, 13, 0, 120));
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
                // Every frame is presented, as the game does: the renderer holds its queued draws until then.
                auto frame = [&eng, &platform] {
                    eng.Tick(kFrame);
                    platform->Present();
                };
                auto ready = [&eng] {
                    const auto* board = KLOFramework::Singleton<Zorvale::TrainingController>::instance();
                    const auto* pets = KLOFramework::Singleton<Zorvale::PetController>::instance();
                    return eng.scenes().ActiveScene() == "scn_Game" && !eng.Find("PopupLoading") && board &&
                           board->foods().size() == 12 && pets && pets->pet;
                };
                for (int i = 0; i < 600 && !ready(); ++i) frame();
                if (!ready()) {
                    state.SkipWithError("the training scene did not come up with its board and pet");
                } else {
                    // Past the pop-ins and the pet's grow-in, so the frame is the idle scene.
                    for (int i = 0; i < 120; ++i) frame();
                    for (auto _ : state) frame();
                    state.counters["objects"] = static_cast<double>(eng.ObjectCount());
                }
                Zorvale::GameScenes::DestroyAll(eng);
                render.RemoveOverlayPass(pass);
            }
        }
    }
    engine::Resources::SetRoot(previousRoot);
    engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_TrainingSceneFrameFullBoard)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The same idle scene drawn through the frame recorder: only the pet's breathing and the pulsing badges
// reach the target. Its counters carry the full frame of the same run and the ratio between the two.
static void BM_TrainingSceneFrameIdle(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    const std::string previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(ZORVALE_TEST_ASSETS);
    engine::Random::Global().Seed(7);
    engine::LocalClock::Global().Set(engine::DateTime(2026, 12, 23, 8, 49, 13, 0, 120));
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
                auto ready = [&eng] {
                    const auto* board = KLOFramework::Singleton<Zorvale::TrainingController>::instance();
                    const auto* pets = KLOFramework::Singleton<Zorvale::PetController>::instance();
                    return eng.scenes().ActiveScene() == "scn_Game" && !eng.Find("PopupLoading") && board &&
                           board->foods().size() == 12 && pets && pets->pet;
                };
                for (int i = 0; i < 600 && !ready(); ++i) frame();
                if (!ready()) {
                    state.SkipWithError("the training scene did not come up with its board and pet");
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
BENCHMARK(BM_TrainingSceneFrameIdle)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
