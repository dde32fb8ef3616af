// Touch presses on a character's input, with every heap allocation counted (CountingAllocator.h):
// a press and a release of an on-screen button every frame, with the input pass in between, must
// allocate nothing once each name has been pressed the first time. And the cost of the input latch
// itself, which only touches the keys that changed.
#include <benchmark/benchmark.h>

#include "bench/CountingAllocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/player/CharacterInput.h"
#include "game/player/PlayerCharacter.h"

namespace {

void BM_TouchPressAndReleaseEachFrame(benchmark::State& state) {
  engine::World world;
  engine::Input& keys = world.AddSubsystem(std::make_unique<engine::Input>());
  (void)keys.DefineButton("Engine0", {"Left"}, {"x"});
  (void)keys.DefineButton("Engine1", {"Right"}, {"b"});
  engine::GameObject& craft = world.CreateObject("Craft");
  craft.AddComponent<PlayerCharacter>();
  CharacterInput& input = craft.AddComponent<CharacterInput>();
  const float frame = engine::Time::FixedDeltaTime();
  // The first press of each name makes its entries; that is outside the count.
  for (const char* name : {"Engine0", "Engine1"}) {
    input.SetButtonPressed(name, true);
    world.RunFrame(frame);
    input.SetButtonPressed(name, false);
  }
  const std::string names[] = {"Engine0", "Engine1"};
  size_t i = 0;
  const size_t before = allocations.load();
  for (auto _ : state) {
    const std::string& name = names[i++ % 2];
    input.SetButtonPressed(name, true);
    world.RunFrame(frame);
    input.SetButtonPressed(name, false);
  }
  const size_t counted = allocations.load() - before;
  state.counters["allocations"] = static_cast<double>(counted);
  if (counted != 0) state.SkipWithError("touch presses allocated during frames");
}
BENCHMARK(BM_TouchPressAndReleaseEachFrame);

// One latch with the project's seven named buttons and nothing pressed: what every frame pays.
void BM_InputLatchIdle(benchmark::State& state) {
  engine::Input input;
  for (const char* name : {"B0", "B1", "B2", "B3", "B4", "B5", "B6"})
    (void)input.DefineButton(name, {"Left", "A"}, {"x", "a"});
  for (auto _ : state) {
    input.BeginFrame();
    benchmark::DoNotOptimize(engine::Input::GetKey(engine::Key::Space));
  }
}
BENCHMARK(BM_InputLatchIdle);

}  // namespace

BENCHMARK_MAIN();
