// Loading a save record's one-time events into the registry (what every Continue does), at 1,000,
// 10,000 and 100,000 distinct IDs: the cost per ID ("per_id") must stay flat as the list grows.
//   build/release/bench/bench_save_events
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/save/SaveEventsManager.h"

namespace {

void BM_LoadSavedEvents(benchmark::State& state) {
  std::vector<std::string> ids;
  for (int64_t i = 0; i < state.range(0); ++i) ids.push_back("5f0c2a7e-event-" + std::to_string(i));
  SaveEventsManager& registry = SaveEventsManager::Instance();
  for (auto _ : state) {
    registry.LoadDataFromSave(ids);
    benchmark::DoNotOptimize(registry);
  }
  // Seconds per ID, printed with its prefix ("52n" is 52 ns).
  state.counters["per_id"] =
      benchmark::Counter(static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadSavedEvents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
