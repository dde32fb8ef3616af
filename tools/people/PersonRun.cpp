/*
 * Plays the game with a scripted person, frame by frame, and judges finished runs against pacing
 * targets. In each frame Play looks at the world, lets the Person add input for the coming frame,
 * runs that frame and then reads the controller, in that order, so the person reacts only to what
 * is already on the screen. Milestone times are optionals in game seconds, set the first time they
 * are reached; empty means not reached. Table and MissedTargets work from those stored results
 * alone and run no game.
 */
#include "tools/people/PersonRun.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/player/PlayerCharacter.h"
#include "game/save/CheckPoint.h"
#include "tests/support/GameWorld.h"
#include "tools/people/Person.h"
#include "tools/people/Sight.h"

namespace {

// Where the `n`-th flag from the start stands (flags in x order; beyond the end when there are fewer).
[[nodiscard]] float FlagX(const engine::World& world, int n) {
  std::vector<float> xs;
  for (const CheckPoint* flag : world.FindObjectsOfType<CheckPoint>(true))
    xs.push_back(flag->GetTransform().Position().x);
  std::sort(xs.begin(), xs.end());
  // n counts from 1: with flags at 10, 40 and 90, n = 2 gives 40. For n = 4 the result is the
  // largest float, which no keeper's x exceeds, so the flag counts as never passed.
  return n >= 1 && static_cast<size_t>(n) <= xs.size() ? xs[static_cast<size_t>(n) - 1]
                                                       : std::numeric_limits<float>::max();
}

}  // namespace

PersonRun PersonRun::Play(Habit habit, uint32_t seed, double minutes, const std::string& assetsRoot) {
  PersonRun run;
  run.habit = habit;
  run.seed = seed;
  GameWorld game(assetsRoot);
  engine::World& world = game.World();
  world.GetSubsystem<engine::Renderer>()->SetDrawOnlyScreenshotFrames(true);
  engine::Input& input = *world.GetSubsystem<engine::Input>();
  engine::InputScript script(std::string(HabitName(habit)) + "-" + std::to_string(seed));
  // The seed goes into the script as its frame 0 line, so the saved script carries it along with
  // the inputs. The play loop starts at frame 1, after it.
  engine::InputScriptEvent seedLine(0, engine::InputScriptKind::Seed);
  seedLine.seed = seed;
  (void)script.Add(seedLine);
  // The script is moved into Input here; the person's lines are appended to that copy, and it is
  // read back through PlayingScript at the end. On failure the run returns with only its habit and
  // seed filled in.
  if (!input.Play(std::move(script)).empty() || !game.LoadScene("Menu")) return run;
  GameInstance::Instance()->StartNewGame();

  Person person(habit, seed);
  std::string startCharacter;  // the keeper the level starts with, once it is in play
  std::optional<float> earnedFlagX;
  const auto frames = static_cast<uint64_t>(minutes * 60 * 60);
  bool losing = false;
  // Reaching the second character ends the run early, so distance, deaths and sparks are those up
  // to that moment. 2.5 minutes allow 9000 frames.
  for (uint64_t frame = 1; frame <= frames && !run.switchSeconds; ++frame) {
    const Sight sight = Sight::Look(world);
    person.Play(sight, frame, input);
    game.RunFrames(1);
    run.seconds = static_cast<double>(frame) / 60.0;

    const GameController* controller = GameController::Instance();
    if (!controller) continue;
    // The panel stays up for many frames; comparing with the previous look counts a death once,
    // when the panel appears.
    if (sight.losePanel && !losing) {
      ++run.deaths;
      if (sight.keeper.x < kCaveMouthX) ++run.shoreDeaths;
    }
    losing = sight.losePanel;
    run.sparks = controller->Token();
    if (!controller->PlayerCharacter()) continue;
    const float x = controller->PlayerCharacter()->GetTransform().Position().x;
    run.furthestX = std::max(run.furthestX, x);
    // Looked up once, in the first frame with a keeper in play, and kept for the rest of the run.
    if (!earnedFlagX) earnedFlagX = FlagX(world, kEarnedFlag);
    if (!run.earnedFlagSeconds && x > *earnedFlagX) run.earnedFlagSeconds = run.seconds;
    if (!run.caveMouthSeconds && x >= kCaveMouthX) run.caveMouthSeconds = run.seconds;
    const std::string& character = controller->PlayerCharacter()->CharacterId();
    if (startCharacter.empty()) startCharacter = character;
    if (character != startCharacter) run.switchSeconds = run.seconds;
  }
  // Counts by position, not by touch: a furthest x of 50 with flags at 10, 40 and 90 gives 2.
  for (const CheckPoint* flag : world.FindObjectsOfType<CheckPoint>(true))
    run.checkpoints += flag->GetTransform().Position().x < run.furthestX ? 1 : 0;
  if (const engine::InputScript* played = input.PlayingScript()) run.script = played->ToText();
  return run;
}

namespace {

[[nodiscard]] std::string Clock(const std::optional<double>& seconds) {
  if (!seconds) return "-";
  // Fractions are cut off, not rounded: 125.9 s shows as 02:05.
  const int whole = static_cast<int>(*seconds);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
  return text;
}

// True when every run of `habit` has `reached` within `minutes`.
template <typename Reached>
[[nodiscard]] bool EveryRun(std::span<const PersonRun> runs, Habit habit, double minutes, Reached reached) {
  // Without this flag a habit that has no runs at all would count as having reached the target.
  bool any = false;
  for (const PersonRun& run : runs) {
    if (run.habit != habit) continue;
    any = true;
    const std::optional<double> at = reached(run);
    if (!at || *at > minutes * 60) return false;
  }
  return any;
}

}  // namespace

std::string PersonRun::Table(std::span<const PersonRun> runs) {
  std::string table;
  char line[160];
  const std::string flag = "flag " + std::to_string(kEarnedFlag);
  std::snprintf(line, sizeof line, "%-13s %10s %10s %11s %6s %6s %10s %10s %11s\n", "habit", "seed",
                "furthest x", "checkpoints", "sparks", "deaths", flag.c_str(), "cave mouth", "two engines");
  table += line;
  for (const PersonRun& run : runs) {
    // The column widths repeat those of the header above and must change with them. Passing data()
    // to %s works because HabitName returns views of whole string literals, which end in a null
    // character.
    std::snprintf(line, sizeof line, "%-13s %10u %10.1f %11d %6d %6d %10s %10s %11s\n",
                  HabitName(run.habit).data(), run.seed, static_cast<double>(run.furthestX), run.checkpoints,
                  run.sparks, run.deaths, Clock(run.earnedFlagSeconds).c_str(),
                  Clock(run.caveMouthSeconds).c_str(), Clock(run.switchSeconds).c_str());
    table += line;
  }
  return table;
}

std::vector<std::string> PersonRun::MissedTargets(std::span<const PersonRun> runs) {
  std::vector<std::string> missed;
  int caveHabits = 0;
  int switchHabits = 0;
  for (Habit habit : kHabits) {
    const std::string name(HabitName(habit));
    for (const PersonRun& run : runs) {
      if (run.habit != habit) continue;
      const std::string who = name + " (seed " + std::to_string(run.seed) + ")";
      if (run.checkpoints < kEarnedFlag)
        missed.push_back(who + " did not pass flag " + std::to_string(kEarnedFlag));
      if (run.shoreDeaths > kShoreDeaths)
        missed.push_back(who + " died " + std::to_string(run.shoreDeaths) + " times on the shore");
    }
    // A habit counts once, and only if all its seeds make it in time; one late run out of three
    // loses it.
    if (EveryRun(runs, habit, kCaveMinutes, [](const PersonRun& r) { return r.caveMouthSeconds; }))
      ++caveHabits;
    if (EveryRun(runs, habit, kSwitchMinutes, [](const PersonRun& r) { return r.switchSeconds; }))
      ++switchHabits;
  }
  // The 4 in the text is the size of kHabits and has to follow it.
  const auto habitsWithin = [](int habits, const char* where, double minutes) {
    return std::to_string(habits) + " of 4 habits reached " + where + " within " +
           std::to_string(static_cast<int>(minutes)) + " minutes on every seed";
  };
  if (caveHabits < kCaveHabits) missed.push_back(habitsWithin(caveHabits, "the cave mouth", kCaveMinutes));
  if (switchHabits < kSwitchHabits)
    missed.push_back(habitsWithin(switchHabits, "the two engines", kSwitchMinutes));
  return missed;
}
