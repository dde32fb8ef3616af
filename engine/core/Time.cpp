/*
 * Static accessors over one process-wide TimeState, plus setters that keep the old value when the
 * new one is refused. The World's frame loop advances the clock and raises inFixedStep around each
 * fixed step, which is what makes DeltaTime() switch values.
 */
#include "engine/core/Time.h"

#include <cmath>
#include <string>

#include "engine/core/TimeState.h"
#include "engine/platform/Log.h"

namespace engine {

TimeState& TimeState::Get() {
  static TimeState state;
  return state;
}

float Time::DeltaTime() {
  const auto& s = TimeState::Get();
  return s.inFixedStep ? s.fixedDelta : s.delta;
}
float Time::UnscaledDeltaTime() { return TimeState::Get().unscaledDelta; }
float Time::FixedDeltaTime() { return TimeState::Get().fixedDelta; }
float Time::TimeScale() { return TimeState::Get().timeScale; }
double Time::TimeSinceStart() { return TimeState::Get().time; }
double Time::UnscaledTimeSinceStart() { return TimeState::Get().unscaledTime; }
uint64_t Time::FrameCount() { return TimeState::Get().frame; }
bool Time::InFixedStep() { return TimeState::Get().inFixedStep; }
float Time::MaximumDeltaTime() { return TimeState::Get().maximumDelta; }

void Time::SetTimeScale(float scale) {
  // NaN compares false with everything, so the sign test alone would let it through.
  if (!std::isfinite(scale) || scale < 0) {
    Log::Error("Time scale must be a finite number of at least 0, got " + std::to_string(scale));
    return;
  }
  TimeState::Get().timeScale = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    Log::Error("Fixed time step must be a finite positive number, got " + std::to_string(seconds));
    return;
  }
  TimeState::Get().fixedDelta = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    Log::Error("Maximum frame delta must be a finite positive number, got " + std::to_string(seconds));
    return;
  }
  // With the defaults a frame adds at most 0.25 s to the accumulator, which is 12 or 13 steps of
  // 0.02 s.
  TimeState::Get().maximumDelta = seconds;
}

// Settings go back to their defaults too, not just the clock.
void Time::Reset() { TimeState::Get() = TimeState{}; }

}  // namespace engine
