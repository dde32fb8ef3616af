// One second of physics (50 steps) for 10,000 boxes coming to rest on floors, with Box2D's
// continuous collision on (every dynamic body swept against static shapes; one case with one
// bullet, as a character marked so would be) and off (no body swept). The boxes start 5 cm above their
// floors, so the second is mostly resting contact, the case a level full of resting bodies spends its frames
// on.
//   build/release/bench/bench_resting_bodies
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr int kRows = 100;
constexpr int kPerRow = 100;  // 10,000 bodies
constexpr float kStep = 0.02f;

void BM_TenThousandRestingBodies(benchmark::State& state) {
  const bool continuous = state.range(0) != 0;
  const int bullets = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    auto& physics = world->AddSubsystem(std::make_unique<engine::PhysicsWorld>(engine::Vec2{0, -9.81f}));
    physics.SetContinuousCollision(continuous);
    for (int row = 0; row < kRows; ++row) {
      const float y = static_cast<float>(row) * 4.0f;
      engine::GameObject& floor = world->CreateObject("Floor");
      floor.GetTransform().SetPosition({kPerRow * 1.0f, y, 0});
      floor.AddComponent<engine::BoxCollider2D>().SetSize({kPerRow * 2.0f + 2.0f, 1});
      for (int i = 0; i < kPerRow; ++i) {
        engine::GameObject& box = world->CreateObject("Box");
        box.GetTransform().SetPosition({static_cast<float>(i) * 2.0f + 1.0f, y + 1.05f, 0});
        auto& rb = box.AddComponent<engine::Rigidbody2D>();
        if (row * kPerRow + i < bullets) rb.SetBullet(true);
        box.AddComponent<engine::BoxCollider2D>();
      }
    }
    world->RunFrame(0);  // wakes the objects; no step yet
    state.ResumeTiming();
    for (int i = 0; i < 50; ++i) physics.FixedStep(kStep);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 50);
  state.counters["ms_per_step"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 50,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TenThousandRestingBodies)
    ->ArgNames({"continuous", "bullets"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
