#pragma once
// Frame time. During a fixed step DeltaTime() is the fixed step, as physics code expects.
#include <cstdint>

namespace engine {

class Time final {
 public:
  [[nodiscard]] static float DeltaTime();  // scaled; the fixed step inside FixedUpdate
  [[nodiscard]] static float UnscaledDeltaTime();
  [[nodiscard]] static float FixedDeltaTime();  // seconds per physics step (0.02 by default)
  [[nodiscard]] static float TimeScale();
  [[nodiscard]] static double TimeSinceStart();  // scaled seconds
  [[nodiscard]] static double UnscaledTimeSinceStart();
  [[nodiscard]] static uint64_t FrameCount();
  [[nodiscard]] static bool InFixedStep();
  // Negative or non-finite scales are refused with an error line; 0 stops physics steps.
  static void SetTimeScale(float scale);
  // Non-positive or non-finite steps are refused with an error line.
  static void SetFixedDeltaTime(float seconds);
  // The largest frame delta that feeds the fixed-step accumulator, so a slow frame cannot spiral.
  static void SetMaximumDeltaTime(float seconds);
  [[nodiscard]] static float MaximumDeltaTime();

 private:
  friend class World;
  static void Reset();
};

}  // namespace engine
