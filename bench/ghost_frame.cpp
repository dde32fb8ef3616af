// A frame of the real level (drawn offscreen), played by the pilot from a new game, with and
// without a ghost racing it. The ghost is a few sprites posed from its track each frame, so its
// goal is at most 1.3 times the frame without it. The benchmark's first run records the track the
// ghost flies in the second.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "bench/BenchWorld.h"
#include "engine/platform/Random.h"
#include "game/core/GameInstance.h"
#include "game/pilot/Pilot.h"
#include "game/trial/TimeTrial.h"

namespace {

std::optional<GhostTrack>& RecordedRun() {
  static std::optional<GhostTrack> track;
  return track;
}

void LevelFrame(benchmark::State& state, bool ghost) {
  auto world = MakeBenchWorld("nozzle-bench-ghost");
  Pilot& pilot = world->AddSubsystem(std::make_unique<Pilot>());
  TimeTrial& trial = world->AddSubsystem(std::make_unique<TimeTrial>("bench"));
  if (ghost) {
    if (!RecordedRun()) {
      state.SkipWithError("no recorded run to race: run the benchmark without a filter");
      return;
    }
    trial.SetGhost(RecordedRun());
  }
  engine::Random::InitState(1);
  if (!world->LoadSceneNow("Menu")) {
    state.SkipWithError("the menu did not load");
    return;
  }
  GameInstance::Instance()->StartNewGame();
  pilot.Engage(Pilot::Settings{});
  for (int i = 0; i < 600; ++i) world->RunFrame(1.0f / 60);  // past the story pages
  int frames = 0;
  for (auto _ : state) {
    world->RunFrame(1.0f / 60);
    ++frames;
  }
  if (!ghost) RecordedRun() = trial.Track();
  state.counters["ghost"] = trial.GhostObject() ? 1 : 0;
  state.counters["frames"] = frames;
}

void BM_LevelFrame(benchmark::State& state) { LevelFrame(state, false); }
void BM_LevelFrameWithGhost(benchmark::State& state) { LevelFrame(state, true); }

}  // namespace

// As many frames as the pilot's flight lasts, in both: the ghost's frames are the same stretch of
// the level.
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);
BENCHMARK(BM_LevelFrameWithGhost)->Unit(benchmark::kMicrosecond)->Iterations(6000);
BENCHMARK_MAIN();
