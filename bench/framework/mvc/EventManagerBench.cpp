// Cost of one dispatch to ten listeners: what a model setter pays on every change.
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/mvc/DataChangedEvent.h"
#include "framework/mvc/EventManager.h"

namespace {

using KLOFramework::MVC::DataChangedEvent;
using KLOFramework::MVC::EventBase;
using KLOFramework::MVC::EventManager;
using KLOFramework::MVC::EventTypeBase;

// Ten counters listen on one event type, and a single prebuilt event is dispatched to them
// repeatedly, so only the dispatch is timed.
struct Counter {
    long hits = 0;
    void OnEvent(const EventBase&) { ++hits; }
};

void BM_DispatchToTenListeners(benchmark::State& state) {
    EventManager bus;
    const EventTypeBase type("PetModel.dataChanged");
    std::vector<Counter> counters(10);
    // The bus is given the counters' addresses, so the vector gets its full size first; growing it
    // later would move them.
    for (auto& c : counters) bus.Listen(type, {&c, &Counter::OnEvent});
    const DataChangedEvent e(type, nullptr, "Level");
    for (auto _ : state) bus.Dispatch(e);
    benchmark::DoNotOptimize(counters[9].hits);
}
BENCHMARK(BM_DispatchToTenListeners);

}  // namespace
