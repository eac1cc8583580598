// Cost of one preference save after one changed key, on a real database in a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

namespace fs = std::filesystem;

static void BM_StoreSaveOneChangedKey(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "zorvale-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    {
        auto result = engine::PreferenceStore::Open(pattern);
        if (!result.store || !result.store->IsPersistent()) {
            state.SkipWithError("cannot open the store");
        } else {
            auto& store = *result.store;
            for (int i = 0; i < 10; ++i) store.SetString("Key" + std::to_string(i), std::string(64, 'a' + i));
            store.Save();
            long n = 0;
            for (auto _ : state) {
                store.SetString("Key3", std::to_string(n++));
                if (!store.Save()) state.SkipWithError("save failed");
            }
        }
    }
    std::error_code ec;
    fs::remove_all(pattern, ec);
}
BENCHMARK(BM_StoreSaveOneChangedKey)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
