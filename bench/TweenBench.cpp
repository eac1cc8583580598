// One tween step with 500 running position tweens: the per-frame cost of a busy board.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

void BM_TweenUpdate500Moves(benchmark::State& state) {
    engine::Engine e;
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 500; ++i) {
        engine::GameObject* go = e.CreateGameObject("piece");
        // Endless yoyo so every iteration steps 500 live tweens.
        engine::DoMove(go->transform(), {static_cast<float>(i % 7), static_cast<float>(i % 11), 0.f}, 0.5f)
            .SetLoops(-1, engine::LoopType::Yoyo);
        objects.push_back(go);
    }
    engine::TweenManager& tweens = e.tweens();
    tweens.Update(1.f / 60.f, 1.f / 60.f);  // the start values are read in the first step
    for (auto _ : state) tweens.Update(1.f / 60.f, 1.f / 60.f);
    state.counters["tweens"] = tweens.ActiveCount();
}
BENCHMARK(BM_TweenUpdate500Moves)->Unit(benchmark::kMicrosecond);

}  // namespace
