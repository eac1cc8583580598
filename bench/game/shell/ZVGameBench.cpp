// Cold start of the game's application (all eight tables and all ten models from a store holding a full
// save) and one write of every model into the SQLite store, as after a stage reward.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/mvc/AppBase.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"
#include "game/shell/ZVGame.h"

namespace {

using Zorvale::ZVGame;

// A late-game save: six pets at high levels, a full board, every stage won, quests counted.
void FillFullSave(engine::PreferenceStore& store) {
    auto game = KLOFramework::MVC::AppBase::Create<ZVGame>(store);
    Zorvale::ModelManager& m = *game->models();
    for (int i = 0; i < 6; ++i) {
        auto pet = std::make_shared<Zorvale::PetModel>("Pet" + std::to_string(i + 1), 120 + i, 90 + i, 80 + i);
        pet->SetSlotId(i);
        m.petListModel->AddPet(pet);
    }
    for (int slot = 0; slot < 12; ++slot) m.foodListModel->AddFood(std::make_shared<Zorvale::FoodModel>(slot % 30 + 1, slot));
    for (const auto& stage : m.stageListModel->StageList()) stage->SetIsWin(true);
    for (const auto& quest : m.questListModel->QuestList()) quest->SetCounter(quest->Id() * 7);
    m.currencyModel->SetFoodCreate(123456);
    m.WriteAll();
}

struct Quiet {
    Quiet() {
        engine::Log::SetStderrEnabled(false);
        engine::Resources::SetRoot(ZORVALE_TEST_ASSETS);
    }
    ~Quiet() { engine::Log::SetStderrEnabled(true); }
};

void BM_ZVGameColdStartFromFullSave(benchmark::State& state) {
    Quiet quiet;
    auto store = engine::PreferenceStore::InMemory();
    FillFullSave(*store);
    for (auto _ : state) {
        auto game = KLOFramework::MVC::AppBase::Create<ZVGame>(*store);
        benchmark::DoNotOptimize(game->models()->petListModel->CurrentPet());
    }
}
BENCHMARK(BM_ZVGameColdStartFromFullSave)->Unit(benchmark::kMillisecond);

void BM_ZVGameWriteAllToSqlite(benchmark::State& state) {
    Quiet quiet;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "zorvale-bench-writeall";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        auto opened = engine::PreferenceStore::Open(dir.string());
        if (!opened.store) {
            state.SkipWithError("the store could not be opened");
            return;
        }
        FillFullSave(*opened.store);
        auto game = KLOFramework::MVC::AppBase::Create<ZVGame>(*opened.store);
        int credits = 0;
        for (auto _ : state) {
            // One changed value, as a reward pays: every record is written and saved.
            game->models()->currencyModel->SetFoodCreate(++credits);
            game->models()->WriteAll();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ZVGameWriteAllToSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
