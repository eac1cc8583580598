// Cost of the UI passes on a busy screen (a board-sized grid of buttons with labels) on the headless
// backend: one canvas draw, and one pointer raycast.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessGraphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

// Builds one canvas with 8 by 25, so 200, image buttons, the first 40 with a text label, and times
// drawing it and hit-testing it separately. Each benchmark makes its own screen outside the timed
// loop, so building objects is not measured.
constexpr int kColumns = 8;
constexpr int kRows = 25;
constexpr int kLabels = 40;

struct Screen {
    engine::Engine engine;
    // Declared after the engine it is constructed from, so it is also destroyed before it.
    engine::UiSystem ui{engine};
    engine::HeadlessGraphics graphics;

    Screen() {
        auto* canvas = engine.CreateGameObject("canvas");
        canvas->AddComponent<engine::Canvas>();
        for (int i = 0; i < kColumns * kRows; ++i) {
            auto* go = engine.CreateGameObject("slot@" + std::to_string(i), &canvas->transform());
            auto* rt = go->AddComponent<engine::RectTransform>();
            rt->Set({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {}, {80.f, 48.f});
            // The remainder picks the column and the integer quotient the row: slot 10 is column
            // 2, row 1, at (186, 70).
            rt->SetScreenPosition({10.f + 88.f * (i % kColumns), 20.f + 50.f * (i / kColumns)});
            go->AddComponent<engine::Image>()->SetSprite("UI/Slot");
            go->AddComponent<engine::Button>();
            if (i < kLabels) {
                auto* label = engine.CreateGameObject("label", &go->transform());
                label->AddComponent<engine::RectTransform>()->Stretch();
                // Each label has its own number and a colour tag, so no two texts are equal and
                // markup is part of the load.
                label->AddComponent<engine::Text>()->SetText("Lv <color=yellow>" + std::to_string(i) + "</color>");
            }
        }
    }
};

void BM_UiDraw(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    Screen s;
    s.ui.Draw(s.graphics);  // first layout and rasters outside the loop
    for (auto _ : state) {
        // Reset on each pass so the counts do not build up over the run.
        s.graphics.ResetCounters();
        s.ui.Draw(s.graphics);
    }
    engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_UiDraw);

void BM_UiRaycast(benchmark::State& state) {
    Screen s;
    float x = 0.f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.ui.RaycastTopmost({x, 640.f}));
        // The pointer sweeps in steps of 7 from 0 to 721, then wraps to 0, so the rays do not all
        // test the same spot.
        x = x >= 719.f ? 0.f : x + 7.f;
    }
}
BENCHMARK(BM_UiRaycast);

}  // namespace
