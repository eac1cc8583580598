// What recording costs a frame: an idle frame (the open wait line written over in place) and a frame that
// moves the pointer (a new line), each on disk before the frame goes on.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/automation/SessionRecorder.h"
#include "engine/platform/PointerState.h"

namespace fs = std::filesystem;

static void RecordFrames(benchmark::State& state, bool moving) {
    std::string pattern = (fs::temp_directory_path() / "zorvale-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    {
        engine::SessionRecorder recorder((fs::path(pattern) / "session.script").string());
        engine::PointerState pointer;
        pointer.isDown = true;
        float x = 0.f;
        for (auto _ : state) {
            if (moving) pointer.position.x = (x += 1.f);
            recorder.RecordFrame(engine::ScriptRunner::kFrameStep, pointer);
        }
        if (!recorder.Ok()) state.SkipWithError("the recording failed");
    }
    std::error_code ec;
    fs::remove_all(pattern, ec);
}

static void BM_RecordIdleFrame(benchmark::State& state) { RecordFrames(state, false); }
static void BM_RecordMovingFrame(benchmark::State& state) { RecordFrames(state, true); }
BENCHMARK(BM_RecordIdleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_RecordMovingFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
