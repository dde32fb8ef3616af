// nozzle-people: scripted players with a person's habits play the level from a new game, and a
// table shows how far each got.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "tools/people/PersonRun.h"

// Settles the habits and the assets folder, plays every habit with every seed in turn, then prints
// the table. Exits 0 on success, 1 when the assets or scripts folder cannot be had or a target is
// missed, and 2 on a bad command line.
int main(int argc, char** argv) {
  CLI::App cli{
      "nozzle-people: players with a person's habits (steady taps, tap-land-tap, hold-release, mix) play "
      "the level from a new game through input scripts written as they go, and a table shows how far "
      "each got. With every habit played, exits 1 when a target is missed. The level is read from "
      "$NOZZLE_ASSETS, else from the source tree the tool was built from.",
      "nozzle-people"};
  cli.set_version_flag("--version", std::string("nozzle-people ") + NOZZLE_VERSION);
  std::vector<std::string> habitNames;
  std::vector<uint32_t> seeds{1, 2, 3};
  double minutes = PersonRun::kSwitchMinutes;
  std::string scriptsDir;
  // The check matters later: HabitNamed's result is dereferenced without a test, so a name added
  // here must be known there too.
  cli.add_option("--habit", habitNames, "play only these habits (default: all four)")
      ->check(CLI::IsMember({"steady-taps", "tap-land-tap", "hold-release", "mix"}));
  cli.add_option("--seeds", seeds, "seeds, one run of each habit per seed")->delimiter(',');
  cli.add_option("--minutes", minutes, "minutes of play at most per run")->check(CLI::PositiveNumber);
  cli.add_option("--scripts", scriptsDir,
                 "write each run's input script into this folder (HABIT-SEED.input)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version requests also arrive as ParseError, with exit code 0. Real errors become 2,
    // which keeps them apart from the 1 of a missed target.
    return cli.exit(e) == 0 ? 0 : 2;
  }

  std::vector<Habit> habits;
  for (const std::string& name : habitNames) habits.push_back(*HabitNamed(name));
  if (habits.empty()) habits.assign(kHabits.begin(), kHabits.end());
  // Like the content tool: $NOZZLE_ASSETS, else the assets of the source tree this was built from.
  const char* env = std::getenv("NOZZLE_ASSETS");
  // A variable set to an empty string counts as unset.
  const std::string assets = env && env[0] != '\0' ? engine::Paths::FindAssetsFolder() : NOZZLE_SOURCE_ASSETS;
  if (assets.empty()) return 1;
  // Made before the first run, so a bad folder stops the tool before any time goes into playing.
  if (!scriptsDir.empty() && !engine::Files::CreateDirectories(scriptsDir)) return 1;

  engine::Log::SetPrintLevel(engine::LogLevel::Warning);
  std::vector<PersonRun> runs;
  for (Habit habit : habits) {
    for (uint32_t seed : seeds) {
      // Progress goes to stderr, so stdout carries just the table and the verdict.
      std::fprintf(stderr, "playing %s, seed %u\n", HabitName(habit).data(), seed);
      runs.push_back(PersonRun::Play(habit, seed, minutes, assets));
      if (scriptsDir.empty()) continue;
      const std::string path = (std::filesystem::path(scriptsDir) /
                                (std::string(HabitName(habit)) + "-" + std::to_string(seed) + ".input"))
                                   .string();
      // A failed write is reported but does not stop the runs or change the exit code.
      if (const engine::WriteResult written = engine::Files::WriteAll(path, runs.back().script); !written)
        std::fprintf(stderr, "nozzle-people: %s could not be written: %s\n", path.c_str(),
                     written.error.c_str());
    }
  }
  std::fputs(PersonRun::Table(runs).c_str(), stdout);
  // The targets ask for a number of habits, such as kCaveHabits (3) reaching the caves, so a
  // smaller selection is not judged.
  if (habits.size() < kHabits.size()) return 0;
  const std::vector<std::string> missed = PersonRun::MissedTargets(runs);
  for (const std::string& miss : missed) std::printf("missed: %s\n", miss.c_str());
  if (missed.empty()) std::printf("every target met\n");
  return missed.empty() ? 0 : 1;
}
