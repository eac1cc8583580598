// Cost of the compact number text, which views rebuild on every refresh.
#include <benchmark/benchmark.h>

#include "framework/StringHelper.h"

namespace {

void BM_ToDamage(benchmark::State& state) {
    double v = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(KLOFramework::StringHelper::ToDamage(v));
        v = v * 1.7 + 1.0;
        if (v > 1e40) v = 3.25;
    }
}
BENCHMARK(BM_ToDamage);

}  // namespace
