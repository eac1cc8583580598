// Synthesis cost of the shipped recipes: the two music loops (the longest clips) and a few effects,
// which render on the main thread the first time they play.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/Synthesizer.h"

namespace {

// Reads a recipe's whole text from the test assets' Audio folder, then times turning that text
// into a clip. The registered benchmarks differ only in the file they name and the unit they
// report, and share one timing loop. A file that cannot be opened yields an empty text here, not
// an error.
std::string Recipe(const char* name) {
    std::ifstream in(std::filesystem::path(ZORVALE_TEST_ASSETS) / "Audio" / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file is read once before the loop, so disk access is not timed. Each iteration renders a new
// clip and also pays for destroying it; the sample count of the last one is reported, to relate
// the time to the clip's length.
void RenderRecipe(benchmark::State& state, const char* file) {
    const std::string text = Recipe(file);
    size_t samples = 0;
    for (auto _ : state) {
        engine::AudioClip clip = engine::Synthesizer::Render(text, file);
        samples = clip.Samples().size();
        benchmark::DoNotOptimize(clip.Samples().data());
    }
    state.counters["samples"] = static_cast<double>(samples);
}

void BM_SynthesizeBackgroundMusic(benchmark::State& state) { RenderRecipe(state, "Background.json"); }
BENCHMARK(BM_SynthesizeBackgroundMusic)->Unit(benchmark::kMillisecond);

void BM_SynthesizeBattleMusic(benchmark::State& state) { RenderRecipe(state, "BackgroundBattle.json"); }
BENCHMARK(BM_SynthesizeBattleMusic)->Unit(benchmark::kMillisecond);

void BM_SynthesizeLevelUpEffect(benchmark::State& state) { RenderRecipe(state, "LevelUp.json"); }
BENCHMARK(BM_SynthesizeLevelUpEffect)->Unit(benchmark::kMicrosecond);

void BM_SynthesizeClickEffect(benchmark::State& state) { RenderRecipe(state, "Click.json"); }
BENCHMARK(BM_SynthesizeClickEffect)->Unit(benchmark::kMicrosecond);

void BM_SynthesizeEvolutionEffect(benchmark::State& state) { RenderRecipe(state, "Evolution.json"); }
BENCHMARK(BM_SynthesizeEvolutionEffect)->Unit(benchmark::kMicrosecond);

}  // namespace
