// The pilot in a real run of the game's level: New Game from the menu, Single01 through the shore
// and the sea caves to the switch zone, where Double01 takes over; a dive on purpose there and the
// flight on to the end; the whole level at 30 and at 20 frames a second.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/pilot/Pilot.h"
#include "game/player/PlayerCharacter.h"
#include "game/save/CollectableToken.h"
#include "tests/support/GameWorld.h"

namespace {

[[nodiscard]] bool Double01InPlay() {
  const GameController* controller = GameController::Instance();
  return controller && controller->PlayerCharacter() &&
         controller->PlayerCharacter()->CharacterId() == "Double01";
}

// The level with the pilot engaged from the menu's New Game, drawing switched off: minutes of
// flight, and only the simulation is of interest.
struct PilotedLevel {
  GameWorld game;
  Pilot* pilot = nullptr;

  explicit PilotedLevel(const Pilot::Settings& settings) {
    game.World().GetSubsystem<engine::Renderer>()->SetDrawOnlyScreenshotFrames(true);
    engine::Random::InitState(1);  // the sparks bob from random phases
    pilot = &game.World().AddSubsystem(std::make_unique<Pilot>());
    EXPECT_TRUE(game.LoadScene("Menu"));
    GameInstance::Instance()->StartNewGame();
    pilot->Engage(settings);
  }
};

}  // namespace

TEST(PilotMainLevel, SingleOneIsFlownFromNewGameThroughTheFirstTwoChaptersToDoubleOneWithSixSparks) {
  PilotedLevel level(Pilot::Settings{});
  Pilot& pilot = *level.pilot;
  // Five minutes of game time at most: the flight takes about two and a half.
  for (int frame = 0; frame < 5 * 60 * 60 && !Double01InPlay(); ++frame) {
    level.game.RunFrames(1);
    ASSERT_EQ(pilot.Result(), Pilot::Outcome::Flying) << pilot.Line();
  }
  ASSERT_TRUE(Double01InPlay()) << "no switch to Double01 after " << pilot.GameSeconds() << " s of game time";
  EXPECT_EQ(GameController::Instance()->Token(), 6) << "sparks 1 to 6";
  EXPECT_EQ(pilot.Deaths(), 0);
  EXPECT_GT(GameController::Instance()->PlayerCharacter()->GetTransform().Position().x, 376.0f)
      << "switched at the end of the caves";
}

// Told to die after the ice, the pilot passes the swinging blades by and goes down in the cavern
// pool; R brings the keeper back to the fourth checkpoint with the five sparks saved there, and
// the sixth, taken just before the dive, is back on its ledge. From there the level is flown to
// its end as after a Continue: the restarted flight once lost Double01 by the arch every time.
TEST(PilotMainLevel, ADiveAfterTheIceEndsInTheCavernPoolRestartsAtTheFourthCheckpointAndFliesOnToTheEnd) {
  Pilot::Settings settings;
  settings.diveAfterOrder = 232;
  PilotedLevel level(settings);
  Pilot& pilot = *level.pilot;
  engine::Vec3 diedAt;
  for (int frame = 0; frame < 5 * 60 * 60 && pilot.Deaths() == 0; ++frame) {
    if (const GameController* c = GameController::Instance(); c && c->PlayerCharacter())
      diedAt = c->PlayerCharacter()->GetTransform().Position();
    level.game.RunFrames(1);
    ASSERT_EQ(pilot.Result(), Pilot::Outcome::Flying) << pilot.Line();
  }
  ASSERT_EQ(pilot.Deaths(), 1) << "no death after " << pilot.GameSeconds() << " s of game time";
  EXPECT_GT(diedAt.x, 342.0f) << "in the pool, not under a blade";
  EXPECT_LT(diedAt.x, 352.0f);
  EXPECT_LT(diedAt.y, 0.5f);

  level.game.RunFrames(60);  // the lose panel read, R pressed, the level back
  const GameController* controller = GameController::Instance();
  ASSERT_TRUE(controller && controller->PlayerCharacter());
  const engine::Vec3 back = controller->PlayerCharacter()->GetTransform().Position();
  EXPECT_NEAR(back.x, 303.0f, 0.5f) << "at the fourth checkpoint";
  EXPECT_EQ(controller->Token(), 5);
  EXPECT_TRUE(level.game.World().FindByPath("Chapter1Caves/Token 6")->ActiveSelf());

  for (int frame = 0; frame < 15 * 60 * 60 && pilot.Result() == Pilot::Outcome::Flying; ++frame)
    level.game.RunFrames(1);
  EXPECT_EQ(pilot.Result(), Pilot::Outcome::ReachedEnd) << pilot.Line();
  EXPECT_EQ(pilot.Deaths(), 1) << pilot.Line();
  EXPECT_EQ(GameController::Instance()->Token(), 10) << pilot.Line();
}

// A slow window: every frame lasts 1/30 or 1/20 s, so each carries one to three physics steps and
// a press reaches its engine two or three times as late in game time. The pilot's timing follows
// game time and steps, so it flies the level as at 60 frames a second (at 30 it once lost Double01
// three times over the first sea gap; at 20 its pairs came too late and too seldom, and it sank
// into the sea by the seventh spark).
class PilotFrameRateTest : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(SlowWindows, PilotFrameRateTest, testing::Values(30, 20),
                         [](const testing::TestParamInfo<int>& param) {
                           return std::to_string(param.param) + "FramesASecond";
                         });

TEST_P(PilotFrameRateTest, TheWholeLevelIsFlown) {
  const int framesASecond = GetParam();
  PilotedLevel level(Pilot::Settings{});
  Pilot& pilot = *level.pilot;
  for (int frame = 0; frame < 20 * 60 * framesASecond && pilot.Result() == Pilot::Outcome::Flying; ++frame)
    level.game.RunFrames(1, 1.0f / static_cast<float>(framesASecond));
  EXPECT_EQ(pilot.Result(), Pilot::Outcome::ReachedEnd) << pilot.Line();
  EXPECT_EQ(pilot.Deaths(), 0) << pilot.Line();
  EXPECT_EQ(GameController::Instance()->Token(), 10) << pilot.Line();
}
