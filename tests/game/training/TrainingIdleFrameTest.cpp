// The real training scene at rest (a full board, the pet breathing, the HUD), drawn through the frame
// recorder on one offscreen target and in full on another: each idle frame redraws a small part of the
// screen and ends pixel for pixel the same as the full drawing.
#include <gtest/gtest.h>

#include <cstdlib>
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

namespace {

// Every Tick in the test advances the game by this fixed step rather than by measured time, so
// tick counts convert directly to game time: 60 ticks are one second.
constexpr float kFrame = 1.f / 60.f;
using Kind = engine::RetainedGraphics::FrameStats::Kind;

// Builds a game on the given store only to fill its models and write them out. The scene
// registered later on the same store then starts from this pet and a full board.
void FillSave(engine::PreferenceStore& store) {
    auto game = KLOFramework::MVC::AppBase::Create<Zorvale::ZVGame>(store);
    Zorvale::ModelManager& m = *game->models();
    m.petListModel->AddPet(std::make_shared<Zorvale::PetModel>("Pet1", 14, 9, 7));
    // Levels run from 1 to 6 twice: slot 0 and slot 6 both hold level 1, slot 5 and slot 11 both
    // hold level 6.
    for (int slot = 0; slot < 12; ++slot)
        m.foodListModel->AddFood(std::make_shared<Zorvale::FoodModel>(slot % 6 + 1, slot));
    m.WriteAll();
}

// Counts unequal entries with no tolerance. Frames of different size give -1, which also fails the
// caller's comparison with 0.
int DifferingPixels(const engine::SdlGraphics::Frame& a, const engine::SdlGraphics::Frame& b) {
    if (a.pixels.size() != b.pixels.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

TEST(TrainingIdleFrame, RedrawsLittleOfTheScreenAndMatchesAFullRedraw) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Log::SetStderrEnabled(false);
    // The resource root is global, so the old value is kept here and put back at the end of the
    // test.
    const std::string previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(ZORVALE_TEST_ASSETS);
    // A set seed and a set local time give each run the same starting conditions.
    engine::Random::Global().Seed(7);
    engine::LocalClock::Global().Set(engine::DateTime(2026, 12, 23, 8, 49, 13, 0, 120));
    {
        engine::SdlPlatform::Options options;
        options.offscreen = true;
        options.pace = false;
        auto retainedTarget = engine::SdlPlatform::Create(options);
        auto fullTarget = engine::SdlPlatform::Create(options);
        ASSERT_TRUE(retainedTarget && fullTarget);
        // Only this path goes through the recorder; the reference system draws straight to its own
        // target. Both read the same engine and UI, so a pixel difference comes from the drawing
        // path and not from the game state.
        engine::RetainedGraphics retained(retainedTarget->graphics());
        auto store = engine::PreferenceStore::InMemory();
        FillSave(*store);
        auto audio = std::make_unique<engine::AudioSystem>();
        engine::Engine eng;
        engine::RenderSystem render(eng, retained, false);
        engine::RenderSystem reference(eng, fullTarget->graphics(), false);
        engine::UiSystem ui(eng);
        const int pass = render.AddOverlayPass(0, [&ui](engine::Graphics& g) { ui.Draw(g); });
        const int refPass = reference.AddOverlayPass(0, [&ui](engine::Graphics& g) { ui.Draw(g); });
        Zorvale::GameScenes::Register(eng, *store);
        eng.scenes().LoadScene(Zorvale::GameScenes::kStartScene);
        // The singletons are tested for null before use because this is polled while scenes are
        // still loading.
        auto ready = [&eng] {
            const auto* board = KLOFramework::Singleton<Zorvale::TrainingController>::instance();
            const auto* pets = KLOFramework::Singleton<Zorvale::PetController>::instance();
            return eng.scenes().ActiveScene() == "scn_Game" && !eng.Find("PopupLoading") && board &&
                   board->foods().size() == 12 && pets && pets->pet;
        };
        // Up to the idle scene without drawing: the game's state does not depend on being drawn.
        for (int i = 0; i < 600 && !ready(); ++i) eng.Tick(kFrame);
        // The loop above gives up after 600 ticks, ten seconds of game time.
        ASSERT_TRUE(ready());
        // Another four seconds of game time pass undrawn before the first frame is compared.
        for (int i = 0; i < 240; ++i) eng.Tick(kFrame);

        int partial = 0;
        int64_t largest = 0;
        for (int f = 0; f < 24; ++f) {
            // One tick serves both renderers; ticking between them would compare two different
            // moments.
            eng.Tick(kFrame);
            render.Render();
            retainedTarget->Present();
            reference.Render();
            auto a = retainedTarget->graphics().CaptureFrame();
            auto b = fullTarget->graphics().CaptureFrame();
            ASSERT_TRUE(a && b);
            ASSERT_EQ(DifferingPixels(*a, *b), 0) << "frame " << f;
            const auto& stats = retained.LastFrame();
            // Pixels must match from frame 0, but the redraw limits start at frame 4, since
            // nothing was drawn before frame 0 for a partial redraw to build on. That leaves 20
            // measured frames.
            if (f >= 4) {
                EXPECT_TRUE(stats.kind == Kind::Partial || stats.kind == Kind::Unchanged) << "frame " << f;
                partial += stats.kind == Kind::Partial;
                largest = std::max(largest, stats.pixelsRedrawn);
            }
        }
        // Without this check, a run of nothing but Unchanged frames would pass.
        EXPECT_GT(partial, 0) << "the pet's idle motion redraws something";
        // The limit is a sixth of 720 x 1280, or 153600 pixels, applied to the largest measured
        // frame and not to an average.
        EXPECT_LT(largest, 720 * 1280 / 6) << "an idle frame redraws well under a third of the screen";
        RecordProperty("largestIdleRedraw", std::to_string(largest));
        Zorvale::GameScenes::DestroyAll(eng);
        // The passes hold a reference to ui, which is destroyed before both render systems because
        // it was declared after them, so they are removed while it still exists.
        render.RemoveOverlayPass(pass);
        reference.RemoveOverlayPass(refPass);
    }
    engine::Resources::SetRoot(previousRoot);
    engine::Log::SetStderrEnabled(true);
}

}  // namespace
