// Touch presses on a character's input, with every heap allocation counted (CountingAllocator.h):
// a press and a release of an on-screen button every frame, with the input pass in between, must
// allocate nothing once each name has been pressed the first time.
#include <benchmark/benchmark.h>

#include "bench/CountingAllocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/player/CharacterInput.h"
#include "game/player/PlayerCharacter.h"

namespace {

void BM_TouchPressAndReleaseEachFrame(benchmark::State& state) {
  engine::World world;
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

}  // namespace

BENCHMARK_MAIN();
