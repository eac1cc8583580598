// One engine frame with many updating components, the cost every frame of the game pays.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0.f;
    void Update() override {
        angle += 90.f * engine().time().deltaTime;
        transform().SetLocalEulerAngles({0.f, 0.f, angle});
    }
};

void BM_FrameWith1000UpdatingObjects(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* go = e.CreateGameObject("obj");
        go->AddComponent<Spinner>();
    }
    e.Tick(1.f / 60.f);  // runs the Starts
    for (auto _ : state) e.Tick(1.f / 60.f);
}
BENCHMARK(BM_FrameWith1000UpdatingObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
