// One player action, one disk sync: a buy on the training board (the create button tapped through the real
// pointer path, played until the item has landed) on a real save folder, counting the store's commits.
// The iteration time is the whole buy, 0.4 s of game time stepped headless, its commit included.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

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
#include "framework/mvc/AppBase.h"
#include "game/models/ModelManager.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/ZVGame.h"
#include "game/training/TrainingController.h"

namespace fs = std::filesystem;

namespace {

// Times a buy end to end by running the real game headless on a store in a fresh temporary folder.
// The save is written first, then the scenes are registered on the same store and stepped until
// the board is up and the create button can be located. Each timed iteration taps that point and
// steps the frames in which the item lands; commit and item counts taken before and after the loop
// give the commits per buy. The asset root and log switch are process-wide, so both are set again
// at the end.
constexpr float kFrame = engine::ScriptRunner::kFrameStep;
constexpr int kBuys = 10;  // the board has twelve slots

class HeadlessHost final : public engine::ScriptHost {
public:
    HeadlessHost() : ui_(engine_) { engine_.SetAdvancesClock(true); }
    engine::Engine& engine() override { return engine_; }
    void Frame(float dt) override { engine_.Tick(dt); }
    bool CanScreenshot() const override { return false; }
    bool Screenshot(const std::string&) override { return false; }
    std::optional<engine::Vec2> ScreenPointOf(std::string_view objectName) override {
        return engine::ObjectLocator::ScreenPointOf(engine_, objectName);
    }

private:
    // Must stay declared before ui_, which is built from it: members are constructed in this order
    // and destroyed in reverse, so the engine outlives the UI.
    engine::Engine engine_;
    engine::UiSystem ui_;
};

// A returning player with one pet, an empty board and credits for every buy.
void FillSave(engine::PreferenceStore& store) {
    auto game = KLOFramework::MVC::AppBase::Create<Zorvale::ZVGame>(store);
    Zorvale::ModelManager& m = *game->models();
    m.petListModel->AddPet(std::make_shared<Zorvale::PetModel>("Pet1", 14, 9, 7));
    // Ten buys get 20 credits here, and the same constant fixes the iteration count, so the two
    // change together.
    m.currencyModel->SetFoodCreate(kBuys * 2);
    m.WriteAll();
    store.Save();
}

void BM_TrainingBuyOneCommit(benchmark::State& state) {
    // mkdtemp replaces the XXXXXX in place, so from here on the string is the real folder path
    // that Open and remove_all use.
    std::string pattern = (fs::temp_directory_path() / "zorvale-buybench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    engine::Log::SetStderrEnabled(false);
    const std::string previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(ZORVALE_TEST_ASSETS);
    engine::Random::Global().Seed(7);
    engine::LocalClock::Global().Set(engine::DateTime(2026, 12, 23, 8, 49, 13, 0, 120));
    {
        // Opened inside an inner block so that the store is closed before its folder is removed
        // below.
        auto opened = engine::PreferenceStore::Open(pattern);
        if (!opened.store || !opened.store->IsPersistent()) {
            state.SkipWithError("cannot open the store");
        } else {
            engine::PreferenceStore& store = *opened.store;
            FillSave(store);
            auto audio = std::make_unique<engine::AudioSystem>();
            HeadlessHost host;
            engine::Engine& eng = host.engine();
            Zorvale::GameScenes::Register(eng, store);
            eng.scenes().LoadScene(Zorvale::GameScenes::kStartScene);
            auto ready = [&eng] {
                return eng.scenes().ActiveScene() == "scn_Game" && !eng.Find("PopupLoading") &&
                       KLOFramework::Singleton<Zorvale::TrainingController>::instance();
            };
            // Gives the scene at most 600 frames to come up and stops at the first ready one;
            // ready() is asked again below, so running out of frames ends in a skip.
            for (int i = 0; i < 600 && !ready(); ++i) host.Frame(kFrame);
            for (int i = 0; i < 30; ++i) host.Frame(kFrame);
            std::ostringstream out;
            engine::ScriptRunner runner(host, out);
            std::string error;
            const auto button = runner.ResolvePoint("btnCreateFood", error);
            if (!ready() || !button) {
                state.SkipWithError(("no create button on the training board: " + error).c_str());
            } else {
                // Commits whatever loading the scene left pending, so that it is not counted
                // against the first buy.
                store.Save();
                const int before = store.CommitCount();
                const size_t itemsBefore = KLOFramework::Singleton<Zorvale::TrainingController>::instance()->foods().size();
                for (auto _ : state) {
                    runner.Tap(*button);
                    // 24 frames make up the 0.4 s of one buy; the next tap comes only after them.
                    for (int i = 0; i < 24; ++i) host.Frame(kFrame);
                }
                // Looked up again after the loop and checked for null, since the frames just
                // played run the whole game.
                const auto* board = KLOFramework::Singleton<Zorvale::TrainingController>::instance();
                const double bought = board ? static_cast<double>(board->foods().size() - itemsBefore) : 0.;
                // Divides by the items that landed, not by the taps: 10 commits over 10 items give
                // 1. With no item there is nothing to divide by, so the run is skipped.
                if (bought <= 0.) state.SkipWithError("no buy landed on the board");
                else state.counters["commits_per_buy"] = (store.CommitCount() - before) / bought;
                state.counters["buys"] = bought;
            }
            // The scenes go while the engine, audio and store they were set up with are still
            // alive.
            Zorvale::GameScenes::DestroyAll(eng);
        }
    }
    engine::Resources::SetRoot(previousRoot);
    engine::Log::SetStderrEnabled(true);
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing out of the benchmark.
    fs::remove_all(pattern, ec);
}

}  // namespace

// The count is fixed because every iteration uses up a board slot and credits; left to itself the
// library would choose its own number of iterations.
BENCHMARK(BM_TrainingBuyOneCommit)->Unit(benchmark::kMillisecond)->Iterations(kBuys);
