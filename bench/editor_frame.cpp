// An editor frame on the real level, drawn offscreen, with and without the pilot flying the edited
// level at the same time. The pilot flies in a program of its own, so the editor's frame should
// not feel it (its goal: at most 1.2 times the frame without a flight).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchWorld.h"
#include "engine/core/World.h"
#include "engine/editor/Editor.h"
#include "game/pilot/PilotVerdict.h"

namespace {

struct EditorRig {
  std::unique_ptr<engine::World> world = MakeBenchWorld("nozzle-bench-editor");
  engine::Editor* editor = nullptr;

  EditorRig() {
    editor = &world->AddSubsystem(std::make_unique<engine::Editor>(*world));
    std::string error;
    if (!editor->Open("MainLevel01", "", error)) editor = nullptr;
    for (int i = 0; i < 10; ++i) world->RunFrame(1.0f / 60);
  }
};

void EditorFrame(benchmark::State& state, bool pilotFlying) {
  EditorRig rig;
  if (!rig.editor) {
    state.SkipWithError("the editor did not open MainLevel01");
    return;
  }
  PilotVerdict pilot(NOZZLE_PROGRAM);
  engine::EditorCheckReport report;
  int flights = 0;
  const std::string text = rig.editor->Document().Text();
  for (auto _ : state) {
    if (pilotFlying && !pilot.Running()) {
      (void)pilot.Poll(report);
      pilot.Start("MainLevel01", text);
      ++flights;
    }
    rig.world->RunFrame(1.0f / 60);
    if (pilotFlying) (void)pilot.Poll(report);
  }
  state.counters["flights"] = flights;
}

void BM_EditorFrame(benchmark::State& state) { EditorFrame(state, false); }
void BM_EditorFrameWhilePilotFlies(benchmark::State& state) { EditorFrame(state, true); }

}  // namespace

BENCHMARK(BM_EditorFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_EditorFrameWhilePilotFlies)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_MAIN();
