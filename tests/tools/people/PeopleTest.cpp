// Players with a person's habits on the game's own level from a new game, for as long as the
// two-engine switch is allowed to take: the shore and the caves stay playable by people (a content
// change that walls off the start, or the way to the two engines, fails here), and what they do is
// an input script that plays the same game again without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/player/PlayerCharacter.h"
#include "tests/support/GameWorld.h"
#include "tools/people/PersonRun.h"

namespace {

constexpr double kMinutes = PersonRun::kSwitchMinutes;
// The replay needs only the shore and the pool behind it.
constexpr double kReplayMinutes = 3;
constexpr uint32_t kSeed = 1;
// Where the shore's tide pool ends.
constexpr float kPastThePool = 66;

const std::vector<PersonRun>& Runs() {
  static const std::vector<PersonRun> runs = [] {
    std::vector<PersonRun> played;
    for (Habit habit : kHabits)
      played.push_back(PersonRun::Play(habit, kSeed, kMinutes, NOZZLE_SOURCE_ASSETS));
    return played;
  }();
  return runs;
}

TEST(PeopleTest, EveryHabitEarnsAFlagPastTheFirstObstaclesAndNoneDrownsOverAndOverOnTheShore) {
  for (const PersonRun& run : Runs()) {
    EXPECT_GE(run.checkpoints, PersonRun::kEarnedFlag) << HabitName(run.habit) << "\n"
                                                       << PersonRun::Table(Runs());
    EXPECT_TRUE(run.earnedFlagSeconds) << HabitName(run.habit);
    EXPECT_LE(run.shoreDeaths, PersonRun::kShoreDeaths) << HabitName(run.habit);
  }
}

int HabitsThatReach(double minutes, std::optional<double> PersonRun::*when) {
  return static_cast<int>(std::count_if(Runs().begin(), Runs().end(), [&](const PersonRun& run) {
    return (run.*when).has_value() && *(run.*when) <= minutes * 60;
  }));
}

TEST(PeopleTest, ThreeHabitsReachTheCaveMouthWithinThreeMinutesAndTwoTheTwoEnginesWithinEight) {
  EXPECT_GE(HabitsThatReach(PersonRun::kCaveMinutes, &PersonRun::caveMouthSeconds), PersonRun::kCaveHabits)
      << PersonRun::Table(Runs());
  EXPECT_GE(HabitsThatReach(PersonRun::kSwitchMinutes, &PersonRun::switchSeconds), PersonRun::kSwitchHabits)
      << PersonRun::Table(Runs());
  // The tool's own verdict on the same runs agrees.
  std::string missed;
  for (const std::string& target : PersonRun::MissedTargets(Runs())) missed += target + "\n";
  EXPECT_EQ(missed, "") << PersonRun::Table(Runs());
}

// The script a person wrote, played by Input alone in a fresh world, flies the same flight.
TEST(PeopleTest, APersonsScriptReplaysItsGameWithoutThePerson) {
  const PersonRun played = PersonRun::Play(Habit::SteadyTaps, kSeed, kReplayMinutes, NOZZLE_SOURCE_ASSETS);
  std::string error;
  std::optional<engine::InputScript> script = engine::InputScript::Parse(played.script, "person", error);
  ASSERT_TRUE(script) << error;

  GameWorld game;
  game.World().GetSubsystem<engine::Renderer>()->SetDrawOnlyScreenshotFrames(true);
  ASSERT_EQ(game.World().GetSubsystem<engine::Input>()->Play(std::move(*script)), "");
  ASSERT_TRUE(game.LoadScene("Menu"));
  GameInstance::Instance()->StartNewGame();
  float furthest = 0;
  for (int frame = 0; frame < static_cast<int>(played.seconds * 60); ++frame) {
    game.RunFrames(1);
    const GameController* controller = GameController::Instance();
    if (controller && controller->PlayerCharacter())
      furthest = std::max(furthest, controller->PlayerCharacter()->GetTransform().Position().x);
  }
  EXPECT_FLOAT_EQ(furthest, played.furthestX);
  EXPECT_GT(furthest, kPastThePool);
}

}  // namespace
