// A sprite rasterised by SDL_image against the same raster read back from the disk raster cache, for the
// game's full-screen background (mostly flat sky) and a detailed pet; counters give the entry's size.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/sdl/SdlSvgRaster.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Screen.h"

namespace fs = std::filesystem;

namespace {

// Three benchmarks pick a row of kSprites with their first argument and read its SVG before the
// timed loop, so loading the asset is never measured. One times rasterising, one times reading an
// entry it has just written to a temporary cache, and one times decoding runs or copying raw
// pixels in memory. The last two rasterise once as setup, and a failed step ends the benchmark
// through SkipWithError instead of reporting a time.
struct Sprite {
    const char* file;
    int w, h;
};
constexpr Sprite kSprites[] = {{"Sprites/Board/background.svg", static_cast<int>(engine::Screen::kMaxWidth), static_cast<int>(engine::Screen::kMaxHeight)}, {"Sprites/Pets/Pet6_3.svg", 300, 300}};

std::string ReadAsset(const char* relative) {
    std::ifstream in(fs::path(ZORVALE_TEST_ASSETS) / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Owns a fresh folder for one benchmark run. mkdtemp fills in the X characters inside tmpl itself,
// and path stays empty if it fails, so the destructor removes only a folder made here. The
// error_code overload keeps a failed removal from throwing out of the destructor.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string tmpl = (fs::temp_directory_path() / "zorvale-rcbench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// The stream reads svg's own bytes without copying them, so the string must live until this
// returns. The loader leaves the stream open, hence the close here. The caller frees the surface
// and must check it for null.
SDL_Surface* Rasterise(const std::string& svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

void BM_RasteriseSvg(benchmark::State& state) {
    const Sprite& sprite = kSprites[state.range(0)];
    const std::string svg = ReadAsset(sprite.file);
    for (auto _ : state) {
        SDL_Surface* s = Rasterise(svg, sprite.w, sprite.h);
        if (!s) {
            state.SkipWithError("cannot rasterise");
            return;
        }
        benchmark::DoNotOptimize(s->pixels);
        // Freed on each pass so surfaces don't pile up; the time this takes is part of the result.
        SDL_FreeSurface(s);
    }
    state.SetLabel(sprite.file);
}
BENCHMARK(BM_RasteriseSvg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a warm start pays instead: hash the SVG, open, check and decode the entry.
void BM_ReadCachedRaster(benchmark::State& state) {
    const Sprite& sprite = kSprites[state.range(0)];
    const std::string svg = ReadAsset(sprite.file);
    TempFolder dir;
    engine::RasterCache cache(dir.path.string());
    SDL_Surface* s = Rasterise(svg, sprite.w, sprite.h);
    // Pixels are handed on as one block of w * h values, so rows must have no padding: a 300 pixel
    // wide sprite needs a pitch of exactly 1200 bytes.
    if (!s || !cache.IsEnabled() || s->pitch != s->w * 4) {
        state.SkipWithError("cannot prepare the entry");
        if (s) SDL_FreeSurface(s);
        return;
    }
    const auto key = engine::RasterCache::MakeKey(svg, sprite.w, sprite.h, engine::SdlSvgRaster::RasteriserId());
    cache.Write(key, static_cast<const uint32_t*>(s->pixels), s->w, s->h);
    const double raw = double(s->w) * s->h * 4;
    SDL_FreeSurface(s);
    for (auto _ : state) {
        // The key is made again on each pass because hashing the SVG is part of the measured cost.
        auto k = engine::RasterCache::MakeKey(svg, sprite.w, sprite.h, engine::SdlSvgRaster::RasteriserId());
        auto r = cache.Read(k);
        if (!r) {
            state.SkipWithError("entry not read");
            return;
        }
        benchmark::DoNotOptimize(r->pixels.data());
    }
    state.counters["entry_KiB"] = double(fs::file_size(dir.path / engine::RasterCache::EntryName(key))) / 1024.0;
    state.counters["raw_KiB"] = raw / 1024.0;
    state.SetLabel(sprite.file);
}
BENCHMARK(BM_ReadCachedRaster)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The payload's decoding against a plain copy of the raw pixels: what run coding costs or saves in memory.
void BM_DecodeRunsAgainstRawCopy(benchmark::State& state) {
    const Sprite& sprite = kSprites[state.range(0)];
    SDL_Surface* s = Rasterise(ReadAsset(sprite.file), sprite.w, sprite.h);
    if (!s || s->pitch != s->w * 4) {
        state.SkipWithError("cannot rasterise");
        if (s) SDL_FreeSurface(s);
        return;
    }
    const size_t count = size_t(s->w) * size_t(s->h);
    const std::vector<uint32_t> pixels(static_cast<const uint32_t*>(s->pixels), static_cast<const uint32_t*>(s->pixels) + count);
    SDL_FreeSurface(s);
    const auto runs = engine::RasterCache::Encode(pixels.data(), count);
    std::vector<uint32_t> out(count);
    // The second argument picks the work: 1 decodes the runs, 0 copies the pixels. Both fill the
    // same buffer, allocated beforehand.
    const bool decode = state.range(1) == 1;
    for (auto _ : state) {
        if (decode) engine::RasterCache::Decode(runs.data(), runs.size(), out.data(), count);
        else std::memcpy(out.data(), pixels.data(), count * 4);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["payload_KiB"] = double(decode ? runs.size() : count * 4) / 1024.0;
    state.SetLabel(std::string(sprite.file) + (decode ? " runs" : " raw"));
}
BENCHMARK(BM_DecodeRunsAgainstRawCopy)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
