// One frame of 300 sprites over the sorting layers and 40 labels, drawn by the software renderer into
// the 720 x 1280 offscreen target, as headless screenshot runs draw it. /0: sizes 1 to 2 units, so most
// sprites are scaled from their raster step; /1: every sprite at exactly 64 px.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

namespace fs = std::filesystem;

namespace {

// A round, outlined, shaded blob like the game's art: a few paths per sprite.
std::string BlobSvg(const char* fill, const char* shade) {
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"96\">") +
           "<circle cx=\"48\" cy=\"50\" r=\"40\" fill=\"" + fill + "\" stroke=\"#3A2A40\" stroke-width=\"4\"/>" +
           "<ellipse cx=\"48\" cy=\"70\" rx=\"30\" ry=\"12\" fill=\"" + shade + "\"/>" +
           "<ellipse cx=\"34\" cy=\"32\" rx=\"10\" ry=\"6\" fill=\"#FFFFFF\" opacity=\"0.6\"/></svg>";
}

}  // namespace

static void BM_RenderFrame300Sprites40Labels(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "zorvale-renderbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const fs::path root(pattern);
    fs::create_directories(root / "Sprites");
    fs::create_directories(root / "Fonts");
    const char* colours[][2] = {{"#FF6B6B", "#D94A4A"}, {"#7ED957", "#5CB83A"}, {"#6EC6FF", "#4AA3DD"},
                                {"#FFD23F", "#E0B020"}, {"#9B5DE5", "#7A3FC4"}, {"#FFB085", "#E08D60"}};
    for (int i = 0; i < 6; ++i)
        std::ofstream(root / "Sprites" / ("Blob" + std::to_string(i) + ".svg")) << BlobSvg(colours[i][0], colours[i][1]);
    std::error_code ec;
    fs::copy_file(fs::path(ZORVALE_TEST_ASSETS) / "Fonts/DejaVuSans-Bold.ttf", root / "Fonts/DejaVuSans-Bold.ttf", ec);
    const std::string previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(root.string());
    {
        engine::SdlPlatform::Options options;
        options.offscreen = true;
        options.pace = false;
        auto platform = engine::SdlPlatform::Create(options);
        if (!platform) {
            state.SkipWithError("no offscreen SDL target");
        } else {
            engine::Engine eng;
            engine::RenderSystem rs(eng, platform->graphics(), false);
            eng.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
            for (int i = 0; i < 300; ++i) {
                auto* go = eng.CreateGameObject("sprite@" + std::to_string(i));
                // A 15 x 20 grid over the visible 11.25 x 20 units, sizes 1 to 2 units.
                go->transform().SetLocalPosition({-5.f + 0.7f * static_cast<float>(i % 15),
                                                  -9.5f + static_cast<float>(i / 15), 0.f});
                // Argument 1: every sprite drawn at its raster size, so no blit needs scaling.
                float s = state.range(0) == 1 ? 1.f : 1.f + 0.25f * static_cast<float>(i % 5);
                go->transform().SetLocalScale({s, s, 1.f});
                auto* r = go->AddComponent<engine::SpriteRenderer>("Sprites/Blob" + std::to_string(i % 6));
                r->SetSize(engine::Vec2{1.f, 1.f});
                r->SetSortingLayer(engine::SortingLayers::kNames[static_cast<size_t>(i % 5)]);
                r->SetOrderInLayer(i % 7);
            }
            std::vector<std::string> labels;
            for (int i = 0; i < 40; ++i) labels.push_back("Level " + std::to_string(i + 1));
            rs.AddOverlayPass(0, [&](engine::Graphics& g) {
                for (int i = 0; i < 40; ++i) {
                    auto t = g.Text(labels[static_cast<size_t>(i)], {36, engine::Color::White(), true});
                    if (!t) continue;
                    float x = 20.f + static_cast<float>(i % 4) * 175.f, y = 40.f + static_cast<float>(i / 4) * 120.f;
                    g.DrawTexture(*t, {x, y, static_cast<float>(t->Width()), static_cast<float>(t->Height())});
                }
            });
            rs.Render();  // rasterise and cache once, as the first frame of a scene does
            if (rs.LastStats().spritesDrawn != 300) state.SkipWithError("not every sprite was drawn");
            for (auto _ : state) {
                rs.Render();
                platform->Present();
            }
            state.counters["sprites"] = rs.LastStats().spritesDrawn;
        }
    }
    engine::Resources::SetRoot(previousRoot);
    fs::remove_all(root, ec);
}
BENCHMARK(BM_RenderFrame300Sprites40Labels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
