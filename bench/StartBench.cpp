// Start of the game, measured from outside as a player waits for it: the shipped binary run to the first
// frame of a fresh save that takes a tap (the pet cards), paired in every iteration with its floor program
// (an empty offscreen window for --render, a dummy-driver SDL start for headless). Wall time and peak RSS
// of both, and their ratios. ZORVALE_BENCH_GAME names another game binary (an older build) to measure.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/support/ChildRun.h"

namespace fs = std::filesystem;

namespace {

enum class Start { RenderWarm, RenderFirst, Headless };

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "zorvale-startbench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void RunStart(benchmark::State& state, Start kind) {
    const std::string game = zorvalebench::GameBinary();
    const bool render = kind != Start::Headless;
    const std::string floorProgram = render ? zorvalebench::FloorWindowBinary() : zorvalebench::FloorHeadlessBinary();
    if (access(game.c_str(), X_OK) != 0 || access(floorProgram.c_str(), X_OK) != 0) {
        state.SkipWithError(("cannot run " + game + " or " + floorProgram).c_str());
        return;
    }
    TempFolder tmp;
    if (tmp.path().empty()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const fs::path script = tmp.path() / "first-tap.script";
    std::ofstream(script) << "wait-for card@Pet3\n";
    // Nothing of a run may land in (or come from) the user's own folders.
    const std::map<std::string, std::string> env = {{"XDG_CACHE_HOME", (tmp.path() / "xdg-cache").string()},
                                                    {"XDG_DATA_HOME", (tmp.path() / "xdg-data").string()}};
    const zorvalebench::ChildResult help = zorvalebench::ChildRun::Run({game, "--help"}, env, true);
    const bool cacheOption = help.output.find("--cache-dir") != std::string::npos;

    int run = 0;
    auto gameArgs = [&](bool warmCache) {
        std::vector<std::string> args = {game, "--headless"};
        if (render) args.push_back("--render");
        args.insert(args.end(), {"--save-dir", (tmp.path() / ("save-" + std::to_string(run))).string(), "--script",
                                 script.string()});
        if (render && cacheOption) {
            args.push_back("--cache-dir");
            args.push_back((tmp.path() / (warmCache ? std::string("cache-warm") : "cache-" + std::to_string(run))).string());
        }
        ++run;
        return args;
    };
    auto clean = [&tmp](const std::string& name) {
        std::error_code ec;
        fs::remove_all(tmp.path() / name, ec);
    };

    // One untimed start first: the binary and its libraries are read from disk once, as on any second
    // start, and the warm variant's raster cache is filled.
    const zorvalebench::ChildResult first = zorvalebench::ChildRun::Run(gameArgs(kind == Start::RenderWarm), env);
    if (!first.Ok()) {
        state.SkipWithError(("the game did not reach its first tappable frame (exit " + std::to_string(first.exitCode) +
                             ") " + first.error).c_str());
        return;
    }
    zorvalebench::ChildRun::Run({floorProgram}, env);

    double gameSeconds = 0., floorSeconds = 0., gameMB = 0., floorMB = 0.;
    for (auto _ : state) {
        const int id = run;
        const zorvalebench::ChildResult g = zorvalebench::ChildRun::Run(gameArgs(kind == Start::RenderWarm), env);
        const zorvalebench::ChildResult f = zorvalebench::ChildRun::Run({floorProgram}, env);
        clean("save-" + std::to_string(id));
        clean("cache-" + std::to_string(id));
        if (!g.Ok() || !f.Ok()) {
            state.SkipWithError((g.Ok() ? "the floor program failed " + f.error
                                        : "the game failed (exit " + std::to_string(g.exitCode) + ") " + g.error)
                                    .c_str());
            break;
        }
        state.SetIterationTime(g.seconds);
        gameSeconds += g.seconds;
        floorSeconds += f.seconds;
        gameMB += g.peakMB;
        floorMB += f.peakMB;
    }
    const double n = static_cast<double>(state.iterations());
    if (n <= 0. || floorSeconds <= 0. || floorMB <= 0.) return;
    state.counters["game_ms"] = gameSeconds * 1e3 / n;
    state.counters["floor_ms"] = floorSeconds * 1e3 / n;
    state.counters["ratio"] = gameSeconds / floorSeconds;
    state.counters["game_MB"] = gameMB / n;
    state.counters["floor_MB"] = floorMB / n;
    state.counters["rss_ratio"] = gameMB / floorMB;
    if (render && !cacheOption)
        state.SetLabel(kind == Start::RenderWarm ? "no --cache-dir in this game: warm = first start"
                                                 : "no --cache-dir in this game");
}

void BM_StartRenderWarmToFirstTap(benchmark::State& state) { RunStart(state, Start::RenderWarm); }
void BM_StartRenderFirstToFirstTap(benchmark::State& state) { RunStart(state, Start::RenderFirst); }
void BM_StartHeadlessToFirstTap(benchmark::State& state) { RunStart(state, Start::Headless); }

}  // namespace

BENCHMARK(BM_StartRenderWarmToFirstTap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_StartRenderFirstToFirstTap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_StartHeadlessToFirstTap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);
