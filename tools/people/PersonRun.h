#pragma once
// One person's game, measured: a new game from the menu in a headless world with the game's own
// subsystems and content, played by a Person through an input script it writes as it goes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/people/Habit.h"

struct PersonRun final {
  // Where the caves begin: the shore is everything before it.
  static constexpr float kCaveMouthX = 170.0f;

  Habit habit = Habit::SteadyTaps;
  uint32_t seed = 0;
  float furthestX = 0;
  int checkpoints = 0;  // flags flown past
  int sparks = 0;       // held at the end
  int deaths = 0;
  int shoreDeaths = 0;                      // deaths before the cave mouth
  std::optional<double> earnedFlagSeconds;  // to the kEarnedFlag-th flag
  std::optional<double> caveMouthSeconds;
  std::optional<double> switchSeconds;  // to the switch to the two-engine keeper
  double seconds = 0;                   // played, pauses and panels included
  std::string script;                   // the input script the person wrote

  // Plays `minutes` at most, ending at the switch to two engines. `assetsRoot` holds project.json
  // and the level.
  [[nodiscard]] static PersonRun Play(Habit habit, uint32_t seed, double minutes,
                                      const std::string& assetsRoot);

  // The runs as a table, a header and one line per run: habit, seed, furthest x, checkpoints,
  // sparks, deaths, and the times (MM:SS of play) to the earned flag, to the cave mouth and to the
  // two engines.
  [[nodiscard]] static std::string Table(std::span<const PersonRun> runs);
  // What a person can do on this level, checked on every run of every habit: each passes the
  // kEarnedFlag-th flag and dies at most kShoreDeaths times on the shore; at least kCaveHabits habits reach
  // the cave mouth within kCaveMinutes and at least kSwitchHabits the two engines within kSwitchMinutes, on
  // each of their seeds. One line per target missed; none when all are met.
  [[nodiscard]] static std::vector<std::string> MissedTargets(std::span<const PersonRun> runs);
  // The first flag a person has to work for: the level's first stands a few steps from the start,
  // the second past the first obstacles.
  static constexpr int kEarnedFlag = 2;
  static constexpr int kShoreDeaths = 5;
  static constexpr int kCaveHabits = 3;
  static constexpr double kCaveMinutes = 3;
  static constexpr int kSwitchHabits = 2;
  static constexpr double kSwitchMinutes = 8;
};
