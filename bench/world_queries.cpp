// The world's query by type (FindObjectsOfType) among 1,000 and 10,000 objects, 20 of which hold
// the queried type (a level's waypoints among its sprites and colliders): the world's index makes
// it cost what it finds, so "query_us" stays flat as the level grows. "scan_us" is the same
// answer from a scan of every object with a cast per component (what the query did before the
// index), and "ratio" the query's cost at this size over its cost at 1,000 objects (target 1).
//   build/release/bench/bench_world_queries
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

using Clock = std::chrono::steady_clock;

class Filler final : public engine::Component {};
class Waypoint final : public engine::Component {};

constexpr int kWaypoints = 20;

// `count` objects of two components each, the waypoints spread evenly among them.
std::unique_ptr<engine::World> MakeWorld(int count) {
  auto world = std::make_unique<engine::World>();
  for (int i = 0; i < count; ++i) {
    engine::GameObject& o = world->CreateObject("Object");
    o.AddComponent<Filler>();
    if (i % (count / kWaypoints) == 0) o.AddComponent<Waypoint>();
  }
  return world;
}

// Every object here is a root.
std::vector<Waypoint*> Scan(const engine::World& world) {
  std::vector<Waypoint*> out;
  for (const engine::GameObject* o : world.RootObjects())
    for (const auto& c : o->Components())
      if (auto* w = dynamic_cast<Waypoint*>(c.get())) out.push_back(w);
  return out;
}

// Seconds per query, the median of `rounds` timed batches.
template <class Query>
double TimePerQuery(Query&& query, int rounds = 15, int batch = 200) {
  std::vector<double> times;
  for (int r = 0; r < rounds; ++r) {
    const auto start = Clock::now();
    for (int i = 0; i < batch; ++i) benchmark::DoNotOptimize(query());
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count() / batch);
  }
  std::nth_element(times.begin(), times.begin() + rounds / 2, times.end());
  return times[static_cast<size_t>(rounds / 2)];
}

void BM_FindObjectsOfType(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  double query = 0, small = 0, scan = 0;
  for (auto _ : state) {
    double smallTime = 0;
    {
      auto world = MakeWorld(1000);
      smallTime = TimePerQuery([&] { return world->FindObjectsOfType<Waypoint>(); });
    }
    auto world = MakeWorld(count);
    if (world->FindObjectsOfType<Waypoint>().size() != kWaypoints) state.SkipWithError("wrong count");
    const double queryTime = TimePerQuery([&] { return world->FindObjectsOfType<Waypoint>(); });
    scan = TimePerQuery([&] { return Scan(*world); }, 5, 20);
    state.SetIterationTime(queryTime);
    query = queryTime;
    small = smallTime;
  }
  state.counters["query_us"] = query * 1e6;
  state.counters["scan_us"] = scan * 1e6;
  state.counters["ratio"] = query / small;
  state.counters["target"] = 1.0;
}
BENCHMARK(BM_FindObjectsOfType)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
