// Per-frame costs of a running level, each against its floor or target in the same run:
//   allocations: heap allocations per steady-state frame (every malloc counted, SDL's and Box2D's
//                too) of a physics world, 500 sprites drawn, UI text, and textured sprites, most
//                of them mirrored (target 0)
//   draw:        a frame of 500 sprites (boxes, tipped boxes, circles, a few translucent) drawn
//                on the surface renderer, against a bare SDL loop that clears and submits the
//                very triangles and rectangles the engine submitted, in its order, on the same
//                renderer (target ratio <= 1.05)
//   frame time:  p50 and p99 of 10,000 frames of a physics world with sprites, headless as the
//                program runs it (target p99 <= 1.5 x p50); its 100 bodies keep bouncing in a
//                closed box, so every frame is the same kind of frame. Beside it, the machine's
//                own spread: fixed work of the same mean in place of each frame that steps
//   save:        a durable checkpoint save of a late-level record through the game's save asset
//                (serialise, write, fsync, rename, folder fsync; target <= 2 ms), beside a bare
//                write + fsync + rename + folder fsync of the same bytes, the disk's own floor
//   build/release/bench/bench_frame_costs
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "bench/CountingAllocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SurfaceBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "game/save/GameSave.h"
#include "game/save/SaveFileIO.h"

// Every SDL_RenderGeometry and SDL_RenderFillRectF call of the engine passes through here: recorded
// while `recording`, so the floor can replay exactly the same submissions in the same order.
namespace {
struct Submission {
  SDL_Texture* texture;
  SDL_BlendMode blend;
  std::vector<SDL_Vertex> vertices;  // empty for a filled rectangle
  std::vector<int> indices;
  SDL_FRect rect;
  SDL_Color color;
};
bool recording = false;
std::vector<Submission> recorded;
using RenderGeometryFn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
using FillRectFn = int (*)(SDL_Renderer*, const SDL_FRect*);
RenderGeometryFn RealRenderGeometry() {
  static const auto real = reinterpret_cast<RenderGeometryFn>(dlsym(RTLD_NEXT, "SDL_RenderGeometry"));
  return real;
}
FillRectFn RealFillRect() {
  static const auto real = reinterpret_cast<FillRectFn>(dlsym(RTLD_NEXT, "SDL_RenderFillRectF"));
  return real;
}
}  // namespace

extern "C" int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                                  int numVertices, const int* indices, int numIndices) {
  if (recording) {
    Submission s{texture, SDL_BLENDMODE_BLEND, {vertices, vertices + numVertices}, {}, {}, {}};
    if (indices) s.indices.assign(indices, indices + numIndices);
    SDL_GetRenderDrawBlendMode(renderer, &s.blend);
    recorded.push_back(std::move(s));
  }
  return RealRenderGeometry()(renderer, texture, vertices, numVertices, indices, numIndices);
}

extern "C" int SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect) {
  if (recording && rect) {
    Submission s{nullptr, SDL_BLENDMODE_BLEND, {}, {}, *rect, {}};
    SDL_GetRenderDrawBlendMode(renderer, &s.blend);
    SDL_GetRenderDrawColor(renderer, &s.color.r, &s.color.g, &s.color.b, &s.color.a);
    recorded.push_back(std::move(s));
  }
  return RealFillRect()(renderer, rect);
}

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
constexpr float kFrame = 1.0f / 60.0f;

struct Level {
  enum Parts { kPhysics = 1, kSprites = 2, kText = 4, kTextured = 8 };
  explicit Level(int parts, bool draw = true) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::Time::SetFixedDeltaTime(0.02f);
    auto backend = std::make_unique<engine::SurfaceBackend>(1280, 720);
    renderer = &world.AddSubsystem(std::make_unique<engine::Renderer>(std::move(backend)));
    renderer->SetDrawOnlyScreenshotFrames(!draw);
    const bool physics = (parts & kPhysics) != 0;
    // Without gravity, in a closed box of bouncy walls, the bodies never come to rest: every
    // frame has the same work (a world that settles would measure its moving frames against its
    // sleeping ones).
    world.AddSubsystem(std::make_unique<engine::PhysicsWorld>(engine::Vec2{0, physics ? 0.0f : -9.81f}));
    engine::UISettings ui;
    ui.referenceResolution = {1280, 720};
    world.AddSubsystem(std::make_unique<engine::UISystem>(*renderer, ui));
    engine::GameObject& cam = world.CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 8, -10});
    cam.AddComponent<engine::Camera>().orthographicSize = 12;

    if (physics) {
      auto bouncy = [](engine::Collider2D& c) {
        c.SetBounciness(1);
        c.SetFriction(0);
      };
      engine::GameObject& box = world.CreateObject("Walls");
      for (const auto& [centre, size] : {std::pair<engine::Vec2, engine::Vec2>{{0, -0.5f}, {62, 1}},
                                         {{0, 20.5f}, {62, 1}},
                                         {{-30.5f, 10}, {1, 22}},
                                         {{30.5f, 10}, {1, 22}}}) {
        auto& wall = box.AddComponent<engine::BoxCollider2D>();
        wall.SetSize(size);
        wall.SetOffset(centre);
        bouncy(wall);
      }
      engine::GameObject& zone = world.CreateObject("Zone");
      zone.GetTransform().SetPosition({0, 2, 0});
      auto& trigger = zone.AddComponent<engine::BoxCollider2D>();
      trigger.SetSize({10, 4});
      trigger.SetIsTrigger(true);
      for (int i = 0; i < 100; ++i) {
        engine::GameObject& o = world.CreateObject("Body");
        o.GetTransform().SetPosition(
            {static_cast<float>(i % 25) * 2 - 25, 1 + static_cast<float>(i / 25) * 3, 0});
        auto& rb = o.AddComponent<engine::Rigidbody2D>();
        rb.SetVelocity({static_cast<float>(i % 7) - 3, 8});
        if (i % 2) {
          auto& circle = o.AddComponent<engine::CircleCollider2D>();
          circle.SetRadius(0.5f);
          bouncy(circle);
        } else {
          bouncy(o.AddComponent<engine::BoxCollider2D>());
        }
      }
    }
    if (parts & kSprites) {
      for (int i = 0; i < 500; ++i) {
        engine::GameObject& o = world.CreateObject("Sprite");
        o.GetTransform().SetPosition(
            {static_cast<float>(i % 50) * 0.8f - 20, static_cast<float>(i / 50) * 1.6f, 0});
        if (i % 3 == 1) o.GetTransform().SetRotation(engine::Quat::FromZ(static_cast<float>(i % 90)));
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        s.size = {0.7f, 0.7f};
        s.shape = i % 3 == 2 ? engine::SpriteShape::Circle : engine::SpriteShape::Rectangle;
        s.color = {static_cast<float>(i % 5) / 5.0f, 0.5f, 1.0f - static_cast<float>(i % 7) / 7.0f,
                   i % 25 == 0 ? 0.5f : 1.0f};
        s.sortingOrder = i % 4;
      }
    }
    if (parts & kTextured) {
      // Textured sprites at a few sizes and tints, upright, three in four of them mirrored (a
      // negative scale flips them left-right, up-down or both).
      for (int i = 0; i < 48; ++i) {
        engine::GameObject& o = world.CreateObject("Textured");
        o.GetTransform().SetPosition(
            {static_cast<float>(i % 12) * 2.5f - 14, 2 + static_cast<float>(i / 12) * 3.5f, 0});
        o.GetTransform().SetLocalScale(
            {i % 4 == 1 || i % 4 == 3 ? -1.0f : 1.0f, i % 4 >= 2 ? -1.0f : 1.0f, 1});
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        s.sprite = i % 3 == 0 ? "sprites/keeper_body.png" : "sprites/spark_lit.png";
        s.size = {0.8f + static_cast<float>(i % 5) * 0.4f, 0.8f + static_cast<float>(i % 5) * 0.4f};
        s.color =
            i % 6 == 0 ? engine::Color{1, 0.6f, 0.6f, 1} : engine::Color{1, 1, 1, i % 7 == 0 ? 0.5f : 1.0f};
      }
    }
    if (parts & kText) {
      engine::GameObject& canvas = world.CreateObject("Canvas");
      canvas.AddComponent<engine::Canvas>();
      for (int i = 0; i < 8; ++i) {
        engine::GameObject& o = world.CreateObject("Label", &canvas.GetTransform());
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.offset = {0, static_cast<float>(i) * 60 - 240};
        rt.size = {600, 50};
        auto& text = o.AddComponent<engine::UIText>();
        text.text = std::string("Tokens ") + std::to_string(i);
        text.fontSize = 28;
      }
    }
    for (int i = 0; i < 120; ++i) world.RunFrame(kFrame);  // past starts, first textures, first contacts
  }
  engine::World world;
  engine::Renderer* renderer = nullptr;
};

void BM_AllocationsPerFrame(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  const uint64_t before = allocations.load();
  for (auto _ : state) level.world.RunFrame(kFrame);
  const double perFrame =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["allocations_per_frame"] = perFrame;
  state.counters["target"] = 0;
}
BENCHMARK(BM_AllocationsPerFrame)
    ->ArgName("parts")
    ->Arg(Level::kPhysics)
    ->Arg(Level::kSprites)
    ->Arg(Level::kText)
    ->Arg(Level::kTextured)
    ->Unit(benchmark::kMicrosecond);

void BM_DrawSprites(benchmark::State& state) {
  Level level(Level::kSprites);
  SDL_Renderer* sdl = level.renderer->Backend().Sdl();
  recorded.clear();
  recording = true;
  level.world.RunFrame(kFrame);
  recording = false;
  const std::vector<Submission> frame = std::move(recorded);
  size_t triangles = 0, rectangles = 0;
  for (const Submission& s : frame) {
    triangles += s.indices.size() / 3;
    rectangles += s.vertices.empty() ? 1 : 0;
  }

  double engineSeconds = 0, bareSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    level.world.RunFrame(kFrame);
    const auto t1 = Clock::now();
    // The floor: what SDL itself must do for the same picture.
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (const Submission& s : frame) {
      SDL_SetRenderDrawBlendMode(sdl, s.blend);
      if (s.vertices.empty()) {
        SDL_SetRenderDrawColor(sdl, s.color.r, s.color.g, s.color.b, s.color.a);
        RealFillRect()(sdl, &s.rect);
      } else {
        RealRenderGeometry()(sdl, s.texture, s.vertices.data(), static_cast<int>(s.vertices.size()),
                             s.indices.empty() ? nullptr : s.indices.data(),
                             static_cast<int>(s.indices.size()));
      }
    }
    SDL_RenderPresent(sdl);
    const auto t2 = Clock::now();
    engineSeconds += Seconds(t1 - t0);
    bareSeconds += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t1 - t0));
  }
  state.counters["engine_ms"] = engineSeconds / static_cast<double>(state.iterations()) * 1e3;
  state.counters["bare_sdl_ms"] = bareSeconds / static_cast<double>(state.iterations()) * 1e3;
  state.counters["ratio"] = engineSeconds / bareSeconds;
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["rectangles"] = static_cast<double>(rectangles);
  state.counters["target"] = 1.05;
}
BENCHMARK(BM_DrawSprites)->UseManualTime()->Unit(benchmark::kMillisecond);

// Work of a fixed size: a chain of multiplies and table reads (16 KB, as a small world's data
// would sit in the first caches), `n` steps long.
uint64_t FixedWork(uint64_t n) {
  static const std::vector<uint32_t> table = [] {
    std::vector<uint32_t> t(4096);
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint32_t>(i * 2654435761u);
    return t;
  }();
  uint64_t x = 88172645463325252ull;
  for (uint64_t i = 0; i < n; ++i) x = x * 6364136223846793005ull + table[(x >> 40) & 4095];
  return x;
}

double P99OverP50(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() * 99 / 100] / times[times.size() / 2];
}

// The game's frames, and beside each one (interleaved, so both see the machine at the same moments)
// the same frame with the engine's work replaced by fixed work of the same mean: run on the frames
// that stepped the world, none on the others. What spread the fixed work shows is the machine's
// (its timer interrupts, other programs), not the engine's.
// The mean time of a frame that steps the world, measured on a world of its own built alike.
double SteppingFrameSeconds() {
  Level level(Level::kPhysics | Level::kSprites, false);
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
  double total = 0;
  int frames = 0;
  for (int i = 0; i < 2000; ++i) {
    const uint64_t steps = physics->StepCount();
    const auto t0 = Clock::now();
    level.world.RunFrame(kFrame);
    if (physics->StepCount() != steps) total += Seconds(Clock::now() - t0), ++frames;
  }
  return total / frames;
}

// Steps of FixedWork that take `seconds` on the machine as it is now.
uint64_t FixedWorkSteps(double seconds) {
  std::vector<double> perStep(201);
  for (double& t : perStep) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(FixedWork(10000));
    t = Seconds(Clock::now() - t0) / 10000;
  }
  std::nth_element(perStep.begin(), perStep.begin() + 100, perStep.end());
  return static_cast<uint64_t>(seconds / perStep[100]);
}

// The game's frames, and beside each one (interleaved, so both see the machine at the same moments)
// the same frame with the engine's work replaced by fixed work of the same mean: run on the frames
// that stepped the world, none on the others. What spread the fixed work shows is the machine's
// (its timer interrupts, other programs), not the engine's.
void BM_FrameTimePercentiles(benchmark::State& state) {
  const uint64_t work = FixedWorkSteps(SteppingFrameSeconds());
  Level level(Level::kPhysics | Level::kSprites, false);
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
  std::vector<double> times(10000), fixed(times.size());
  for (auto _ : state) {
    for (size_t i = 0; i < times.size(); ++i) {
      const uint64_t steps = physics->StepCount();
      const auto t0 = Clock::now();
      level.world.RunFrame(kFrame);
      const auto t1 = Clock::now();
      if (physics->StepCount() != steps) benchmark::DoNotOptimize(FixedWork(work));
      const auto t2 = Clock::now();
      times[i] = Seconds(t1 - t0);
      fixed[i] = Seconds(t2 - t1);
    }
  }
  auto mean = [](const std::vector<double>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  };
  state.counters["mean_us"] = mean(times) * 1e6;
  state.counters["ratio"] = P99OverP50(times);
  state.counters["target"] = 1.5;
  state.counters["fixed_work_mean_us"] = mean(fixed) * 1e6;
  state.counters["fixed_work_ratio"] = P99OverP50(fixed);
  std::sort(times.begin(), times.end());
  state.counters["p50_us"] = times[times.size() / 2] * 1e6;
  state.counters["p99_us"] = times[times.size() * 99 / 100] * 1e6;
  const auto bodies = level.world.FindObjectsOfType<engine::Rigidbody2D>();
  state.counters["awake_at_end"] = static_cast<double>(std::count_if(
      bodies.begin(), bodies.end(), [](const engine::Rigidbody2D* rb) { return !rb->IsSleeping(); }));
}
BENCHMARK(BM_FrameTimePercentiles)->Unit(benchmark::kMillisecond)->Iterations(1);

// A save late in MainLevel01: every one of its 20 one-time events has occurred (its 10 sparks and
// the 10 other objects with a stable ID), so the record holds 20 IDs of 36 characters.
GameSaveData LateLevelRecord() {
  GameSaveData record;
  record.savedPosition = {412.5f, -18.25f, 0};
  record.savedRotation = {0, 0, 0.0871557f, 0.9961947f};
  record.savedPlayerCharacterId = "Double01";
  record.tokenNumber = 10;
  record.chapter = 2;
  for (int i = 0; i < 20; ++i) {
    char id[40];
    std::snprintf(id, sizeof id, "5f0c2a3e-%04x-4%03x-8000-%012x", 0x1000 + i, i, 0xa11ce + 7 * i);
    record.occuredEvents.emplace_back(id);
  }
  return record;
}

// The floor: the same bytes made durable with nothing around the system calls: a fixed temporary
// name, one write, fsync, rename over the file, fsync of the folder.
bool BareDurableWrite(const std::string& folder, const std::string& temp, const std::string& path,
                      std::string_view bytes) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  const bool synced = written && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !synced || ::rename(temp.c_str(), path.c_str()) != 0) return false;
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool folderSynced = dirFd >= 0 && ::fsync(dirFd) == 0;
  if (dirFd >= 0) ::close(dirFd);
  return folderSynced;
}

// The game's save path as a checkpoint takes it (the asset turns the record into its indented
// JSON text and replaces the file durably) against the bare loop on the same bytes. The two
// alternate, and swap which goes first every iteration, so both see the same disk. The argument
// is a pause in milliseconds before each save: 0 saves back to back; the game saves seconds
// apart, and a save after a pause finds a colder machine and a journal that others have filled.
void BM_DurableSave(benchmark::State& state) {
  const auto pause = std::chrono::milliseconds(state.range(0));
  const auto root =
      std::filesystem::temp_directory_path() / (std::string("nozzle-bench-save-") + std::to_string(getpid()));
  const std::string engineFolder = (root / "engine").string(), floorFolder = (root / "floor").string();
  std::filesystem::create_directories(engineFolder);
  std::filesystem::create_directories(floorFolder);
  GameSave save;
  save.pathType = SaveFilePathType::Absolute;
  save.filePath = engineFolder + "/GameSave.json";
  save.CurrentValue() = LateLevelRecord();
  if (!save.Save()) {
    state.SkipWithError("the save failed");
    std::filesystem::remove_all(root);
    return;
  }
  const std::string bytes = engine::Files::ReadAll(save.filePath).value_or("");
  const std::string floorPath = floorFolder + "/GameSave.json",
                    floorTemp = floorFolder + "/.GameSave.json.tmp";

  // The record turned into its text alone, as the asset does before it writes: how much of the
  // save is the program's own work.
  GameSaveData record = LateLevelRecord();
  const engine::ReflectFn fields = [&record](engine::FieldVisitor& v) { record.Reflect(v); };

  std::vector<double> engineTimes, floorTimes, textTimes;
  bool engineFirst = true, failed = false;
  for (auto _ : state) {
    const auto textStart = Clock::now();
    benchmark::DoNotOptimize(SaveFileIO::ToJson(fields, save.prettyJson));
    textTimes.push_back(Seconds(Clock::now() - textStart));
    for (int side = 0; side < 2; ++side) {
      const bool engineSide = (side == 0) == engineFirst;
      if (pause.count() > 0) std::this_thread::sleep_for(pause);
      const auto t0 = Clock::now();
      const bool ok = engineSide ? save.Save() : BareDurableWrite(floorFolder, floorTemp, floorPath, bytes);
      (engineSide ? engineTimes : floorTimes).push_back(Seconds(Clock::now() - t0));
      if (!ok) {
        state.SkipWithError(engineSide ? "the save failed" : "the bare write failed");
        failed = true;
        break;
      }
    }
    if (failed) break;
    engineFirst = !engineFirst;
  }
  if (failed) {
    std::filesystem::remove_all(root);
    return;
  }
  std::sort(engineTimes.begin(), engineTimes.end());
  std::sort(floorTimes.begin(), floorTimes.end());
  std::sort(textTimes.begin(), textTimes.end());
  auto percentile = [](const std::vector<double>& sorted, size_t p) {
    return sorted[sorted.size() * p / 100];
  };
  state.counters["p50_ms"] = percentile(engineTimes, 50) * 1e3;
  state.counters["p99_ms"] = percentile(engineTimes, 99) * 1e3;
  state.counters["floor_p50_ms"] = percentile(floorTimes, 50) * 1e3;
  state.counters["floor_p99_ms"] = percentile(floorTimes, 99) * 1e3;
  state.counters["ratio"] = percentile(engineTimes, 50) / percentile(floorTimes, 50);
  state.counters["text_us"] = percentile(textTimes, 50) * 1e6;
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["target_ms"] = 2;
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_DurableSave)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_DurableSave)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
BENCHMARK_MAIN();
