#pragma once
// The frame clock behind Time, written only by the World's frame loop.
#include <cstdint>

namespace engine {

struct TimeState {
  float delta = 0;
  float unscaledDelta = 0;
  float fixedDelta = 0.02f;
  float timeScale = 1;
  float maximumDelta = 0.25f;
  double time = 0;
  double unscaledTime = 0;
  uint64_t frame = 0;
  bool inFixedStep = false;

  static TimeState& Get();
};

}  // namespace engine
