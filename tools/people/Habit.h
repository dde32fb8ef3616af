#pragma once
// The one habit a scripted person plays by.
#include <array>
#include <optional>
#include <string_view>

enum class Habit {
  SteadyTaps,   // taps the fire button at an even beat
  TapLandTap,   // taps, waits until the keeper has landed, taps again
  HoldRelease,  // holds the button for about a second, lets go until landed, holds again
  Mix,          // steady taps, and a hold when the keeper has not moved forward for a few seconds
};

inline constexpr std::array<Habit, 4> kHabits{Habit::SteadyTaps, Habit::TapLandTap, Habit::HoldRelease,
                                              Habit::Mix};

[[nodiscard]] constexpr std::string_view HabitName(Habit habit) {
  switch (habit) {
    case Habit::SteadyTaps:
      return "steady-taps";
    case Habit::TapLandTap:
      return "tap-land-tap";
    case Habit::HoldRelease:
      return "hold-release";
    case Habit::Mix:
      return "mix";
  }
  return "";
}

[[nodiscard]] constexpr std::optional<Habit> HabitNamed(std::string_view name) {
  for (Habit habit : kHabits)
    if (HabitName(habit) == name) return habit;
  return std::nullopt;
}
