// What a level's objects cost to make and unmake, each against its floor in the same run:
//   load:     a 5,000-object scene (sprites, static colliders, trigger zones, a few bodies) read and
//             built, against nlohmann::json::parse of the same bytes and freeing the result (target
//             ratio <= 1.5; "ratio_parse_only" leaves the free out)
//   reload:   loading the same scene over itself, against a plain load (target ratio <= 2)
//   teardown: destroying every object of a 1,000- and an 8,000-object scene, after one step and
//             before any; the growth of "per_object_us" from 1,000 to 8,000 ("ratio", measured
//             alternately with the 1,000 case) within 1.3 times raw Box2D DestroyBody's own growth
//             over the same bodies ("floor_ratio"; "ratio_to_floor" the one over the other)
//   churn:    what 10 spawns and 10 destroys of objects with a collider and a sprite add to a
//             frame among 1,000 and 10,000 such objects must stay flat (the 10,000 case's
//             "ratio" over the 1,000 case's, target <= 1.2); "box2d_ratio" is the same churn's
//             growth straight on Box2D
//   build/release/bench/bench_scene_lifecycle
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/RegisterAllTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneFileSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A level-like scene of `count` objects, written to a scratch assets folder as scenes/<name>.json.
std::string WriteScene(const std::string& name, int count) {
  std::string text = "{ \"version\": 1, \"objects\": [\n";
  for (int i = 0; i < count; ++i) {
    std::string at = "[";
    at += std::to_string(i % 100);
    at += ", ";
    at += std::to_string(i / 100);
    at += ", 0]";
    std::string components;
    switch (i % 4) {
      case 0:
        components = R"({ "type": "SpriteRenderer", "sortingOrder": 2 })";
        break;
      case 1:
        components = R"({ "type": "BoxCollider2D", "size": [1, 1] }, { "type": "SpriteRenderer" })";
        break;
      case 2:
        components = R"({ "type": "BoxCollider2D", "size": [2, 2], "isTrigger": true })";
        break;
      default:
        components =
            i % 40 == 3
                ? R"({ "type": "Rigidbody2D", "mass": 2 }, { "type": "CircleCollider2D", "radius": 0.5 })"
                : R"({ "type": "SpriteRenderer", "color": [1, 0.5, 0.25, 1] })";
    }
    text += "  { \"name\": \"Object ";
    text += std::to_string(i);
    text += "\", \"position\": ";
    text += at;
    text += ", \"rotation\": ";
    text += std::to_string(i % 90);
    text += ", \"components\": [ ";
    text += components;
    text += " ] }";
    text += i + 1 < count ? ",\n" : "\n";
  }
  text += "] }\n";
  static const std::string root = [] {
    const auto dir =
        std::filesystem::temp_directory_path() / (std::string("nozzle-bench-") + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "scenes");
    return dir.string();
  }();
  std::ofstream(std::filesystem::path(root) / "scenes" / (name + ".json")) << text;
  engine::Assets::SetRoot(root);
  engine::Paths::SetDataPath(root);
  return text;
}

struct Setup {
  Setup() {
    if (!RegisterAllTypes()) std::abort();
  }
};
void EnsureSetUp() { static Setup setup; }

std::unique_ptr<engine::World> NewWorld() {
  auto world = std::make_unique<engine::World>();
  world->SetSceneSource(std::make_unique<engine::SceneFileSource>());
  world->AddSubsystem(std::make_unique<engine::PhysicsWorld>(engine::Vec2{0, -9.81f}));
  return world;
}

void BM_Load(benchmark::State& state) {
  EnsureSetUp();
  const std::string text = WriteScene("Load5000", 5000);
  double load = 0, parse = 0, parseOnly = 0;
  for (auto _ : state) {
    auto world = NewWorld();
    // The floor is the parsed value's whole life: a loader frees what it parsed before it is done.
    const auto t0 = Clock::now();
    Clock::time_point parsedAt;
    {
      const nlohmann::json parsed = nlohmann::json::parse(text);
      parsedAt = Clock::now();
      benchmark::DoNotOptimize(parsed.size());
    }
    const auto t1 = Clock::now();
    if (!world->LoadSceneNow("Load5000")) state.SkipWithError("the scene did not load");
    const auto t2 = Clock::now();
    parse += Seconds(t1 - t0);
    parseOnly += Seconds(parsedAt - t0);
    load += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["load_ms"] = load / n * 1e3;
  state.counters["parse_ms"] = parse / n * 1e3;  // parse and free
  state.counters["parse_only_ms"] = parseOnly / n * 1e3;
  state.counters["ratio"] = load / parse;
  state.counters["ratio_parse_only"] = load / parseOnly;
  state.counters["target"] = 1.5;
}
BENCHMARK(BM_Load)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_Reload(benchmark::State& state) {
  EnsureSetUp();
  (void)WriteScene("Load5000", 5000);
  double load = 0, reload = 0;
  for (auto _ : state) {
    auto world = NewWorld();
    const auto t0 = Clock::now();
    if (!world->LoadSceneNow("Load5000")) state.SkipWithError("the scene did not load");
    const auto t1 = Clock::now();
    if (!world->LoadSceneNow("Load5000")) state.SkipWithError("the scene did not reload");
    const auto t2 = Clock::now();
    load += Seconds(t1 - t0);
    reload += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["load_ms"] = load / static_cast<double>(state.iterations()) * 1e3;
  state.counters["reload_ms"] = reload / static_cast<double>(state.iterations()) * 1e3;
  state.counters["ratio"] = reload / load;
  state.counters["target"] = 2;
}
BENCHMARK(BM_Reload)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// Every object destroyed at the end of one frame, then the world itself. `stepped`: a level torn
// down after it ran (one physics step); otherwise right after its load, before any step (a quit
// or another load at once), when Box2D still holds every new proxy in its buffer of moved ones,
// which its proxy destroy scans.
double TeardownPerObject(int count, int rounds, bool stepped) {
  const std::string name = std::string("Teardown") + std::to_string(count);
  (void)WriteScene(name, count);
  double total = 0;
  for (int r = 0; r < rounds; ++r) {
    auto world = NewWorld();
    if (!world->LoadSceneNow(name)) return -1;
    if (stepped) world->RunFrame(0.02f);
    const auto t0 = Clock::now();
    for (engine::GameObject* o : world->RootObjects()) world->Destroy(*o);
    world->RunFrame(0);
    world.reset();
    total += Seconds(Clock::now() - t0);
  }
  return total / rounds / count;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The floor: the same scene's bodies built straight on Box2D (a static body with its box for each
// collider, a dynamic one with its circle for each Rigidbody2D, as WriteScene lays them out), each
// destroyed with b2World::DestroyBody, then the world. Per object of the scene, as the engine's.
double RawTeardownPerObject(int count, bool stepped) {
  auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
  std::vector<b2Body*> bodies;
  for (int i = 0; i < count; ++i) {
    const bool dynamic = i % 4 == 3 && i % 40 == 3;
    if (i % 4 == 0 || (i % 4 == 3 && !dynamic)) continue;  // a sprite alone
    b2BodyDef def;
    def.type = dynamic ? b2_dynamicBody : b2_staticBody;
    def.position.Set(static_cast<float>(i % 100), static_cast<float>(i / 100));
    def.angle = static_cast<float>(i % 90) * b2_pi / 180;
    b2Body* body = world->CreateBody(&def);
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fixture;
    if (dynamic) {
      circle.m_radius = 0.5f;
      fixture.shape = &circle;
    } else {
      const float half = i % 4 == 1 ? 0.5f : 1.0f;
      box.SetAsBox(half, half);
      fixture.shape = &box;
      fixture.isSensor = i % 4 == 2;
    }
    fixture.density = 1;
    body->CreateFixture(&fixture);
    bodies.push_back(body);
  }
  if (stepped) world->Step(0.02f, 8, 3);
  const auto t0 = Clock::now();
  for (b2Body* body : bodies) world->DestroyBody(body);
  world.reset();
  return Seconds(Clock::now() - t0) / count;
}

// Each iteration tears down one scene of `count` objects and, right after it, as many objects in
// scenes of 1,000, so both sizes see the same moments of a shared machine; the same for the raw
// Box2D floor. The figures are medians over the iterations; "ratio" is the growth of the cost per
// object from 1,000 to `count`, "floor_ratio" Box2D's own growth, "ratio_to_floor" the one over the
// other (target <= 1.3).
void Teardown(benchmark::State& state, bool stepped) {
  EnsureSetUp();
  const int count = static_cast<int>(state.range(0));
  std::vector<double> perObject, small, raw, rawSmall;
  for (auto _ : state) {
    const double p = TeardownPerObject(count, 1, stepped);
    perObject.push_back(p);
    state.SetIterationTime(p * count);
    small.push_back(TeardownPerObject(1000, std::max(1, count / 1000), stepped));
    raw.push_back(RawTeardownPerObject(count, stepped));
    double r = 0;
    for (int k = 0; k < std::max(1, count / 1000); ++k) r += RawTeardownPerObject(1000, stepped);
    rawSmall.push_back(r / std::max(1, count / 1000));
  }
  const double growth = Median(perObject) / Median(small);
  const double floorGrowth = Median(raw) / Median(rawSmall);
  state.counters["per_object_us"] = Median(perObject) * 1e6;
  state.counters["floor_per_object_us"] = Median(raw) * 1e6;
  state.counters["ratio"] = growth;  // against 1,000 objects
  state.counters["floor_ratio"] = floorGrowth;
  state.counters["ratio_to_floor"] = growth / floorGrowth;
  state.counters["target"] = 1.3;
}
void BM_Teardown(benchmark::State& state) { Teardown(state, true); }
void BM_TeardownBeforeFirstStep(benchmark::State& state) { Teardown(state, false); }
BENCHMARK(BM_Teardown)->Arg(1000)->Arg(8000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_TeardownBeforeFirstStep)
    ->Arg(1000)
    ->Arg(8000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

// An object as a level is made of: a sprite and a box collider (on a static body of its own).
engine::GameObject& MakeSpriteWithCollider(engine::World& world, const char* name, float x, float y) {
  engine::GameObject& o = world.CreateObject(name);
  o.GetTransform().SetPosition({x, y, 0});
  o.AddComponent<engine::BoxCollider2D>();
  o.AddComponent<engine::SpriteRenderer>();
  return o;
}

// What 10 spawns and 10 destroys add to a frame among `count` live objects, each with a collider
// and a sprite: frames with them alternate with frames without in the same world, each frame one
// physics step (a frame's own work, Box2D's pass over every body included, grows with the scene;
// the churn must not).
struct ChurnCost {
  double churnFrame = 0;  // seconds
  double quietFrame = 0;
  [[nodiscard]] double Added() const { return churnFrame - quietFrame; }
};
// Out of line, so an instruction count can be taken of each alone (callgrind's --toggle-collect).
[[gnu::noinline]] void ChurnFrame(engine::World& world, std::vector<engine::GameObject*>& live,
                                  size_t& next) {
  for (int i = 0; i < 10; ++i) {
    // In the place of the one that goes, so the scene keeps its layout (and Box2D its pairs).
    const engine::Vec3 at = live[next]->GetTransform().Position();
    world.Destroy(*live[next]);
    live[next] = &MakeSpriteWithCollider(world, "Spawned", at.x, at.y);
    next = (next + 97) % live.size();
  }
  world.RunFrame(engine::Time::FixedDeltaTime());
}
[[gnu::noinline]] void QuietFrame(engine::World& world) { world.RunFrame(engine::Time::FixedDeltaTime()); }

ChurnCost MeasureChurn(int count, int frames) {
  auto world = NewWorld();
  std::vector<engine::GameObject*> live;
  for (int i = 0; i < count; ++i)
    live.push_back(&MakeSpriteWithCollider(*world, "Object", static_cast<float>(2 * (i % 100)),
                                           static_cast<float>(2 * (i / 100))));
  // Running, as a level is: Box2D has paired the new shapes, which its first step does for all.
  for (int f = 0; f < 3; ++f) world->RunFrame(engine::Time::FixedDeltaTime());
  size_t next = 0;
  Clock::duration churn{}, quiet{};
  for (int f = 0; f < frames; ++f) {
    const auto t0 = Clock::now();
    ChurnFrame(*world, live, next);
    const auto t1 = Clock::now();
    QuietFrame(*world);
    churn += t1 - t0;
    quiet += Clock::now() - t1;
  }
  return {Seconds(churn) / frames, Seconds(quiet) / frames};
}

// The same churn straight on Box2D, beside the figures: a static body with its box for each object,
// 10 destroyed and made again in their places before every other step. Box2D's own growth from
// 1,000 to 10,000 bodies is what the engine's could at best come down to.
b2Body* MakeRawBox(b2World& world, b2Vec2 at) {
  b2BodyDef def;
  def.position = at;
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.density = 1;
  body->CreateFixture(&fixture);
  return body;
}
ChurnCost MeasureRawChurn(int count, int frames) {
  const float step = engine::Time::FixedDeltaTime();
  b2World world(b2Vec2(0, -9.81f));
  std::vector<b2Body*> live;
  for (int i = 0; i < count; ++i)
    live.push_back(
        MakeRawBox(world, b2Vec2(static_cast<float>(2 * (i % 100)), static_cast<float>(2 * (i / 100)))));
  for (int f = 0; f < 3; ++f) world.Step(step, 8, 3);
  size_t next = 0;
  Clock::duration churn{}, quiet{};
  for (int f = 0; f < frames; ++f) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 10; ++i) {
      const b2Vec2 at = live[next]->GetPosition();
      world.DestroyBody(live[next]);
      live[next] = MakeRawBox(world, at);
      next = (next + 97) % live.size();
    }
    world.Step(step, 8, 3);
    const auto t1 = Clock::now();
    world.Step(step, 8, 3);
    churn += t1 - t0;
    quiet += Clock::now() - t1;
  }
  return {Seconds(churn) / frames, Seconds(quiet) / frames};
}

// Each iteration measures among `count` objects and, right after, among 1,000, so both see the
// same moments of a shared machine; then Box2D alone likewise. The figures are medians over the
// iterations.
void BM_Churn(benchmark::State& state) {
  EnsureSetUp();
  const int count = static_cast<int>(state.range(0));
  std::vector<double> added, small, quiet, raw, rawSmall;
  for (auto _ : state) {
    const ChurnCost cost = MeasureChurn(count, 200);
    added.push_back(cost.Added());
    quiet.push_back(cost.quietFrame);
    state.SetIterationTime(cost.churnFrame);
    small.push_back(MeasureChurn(1000, 200).Added());
    raw.push_back(MeasureRawChurn(count, 200).Added());
    rawSmall.push_back(MeasureRawChurn(1000, 200).Added());
  }
  state.counters["added_us"] = Median(added) * 1e6;
  state.counters["quiet_frame_us"] = Median(quiet) * 1e6;
  state.counters["floor_added_us"] = Median(small) * 1e6;
  state.counters["ratio"] = Median(added) / Median(small);  // against 1,000 objects
  state.counters["target"] = 1.2;
  state.counters["box2d_added_us"] = Median(raw) * 1e6;
  state.counters["box2d_ratio"] = Median(raw) / Median(rawSmall);  // Box2D's own growth
}
BENCHMARK(BM_Churn)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(7);

}  // namespace
BENCHMARK_MAIN();
