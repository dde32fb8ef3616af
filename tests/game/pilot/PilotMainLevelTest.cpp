// The pilot in a real run of the game's level: New Game from the menu, Single01 through the shore
// and the sea caves to the switch zone, where Double01 takes over.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/pilot/Pilot.h"
#include "game/player/PlayerCharacter.h"
#include "tests/support/GameWorld.h"

namespace {

[[nodiscard]] bool Double01InPlay() {
  const GameController* controller = GameController::Instance();
  return controller && controller->PlayerCharacter() &&
         controller->PlayerCharacter()->CharacterId() == "Double01";
}

}  // namespace

TEST(PilotMainLevel, SingleOneIsFlownFromNewGameThroughTheFirstTwoChaptersToDoubleOneWithSixSparks) {
  GameWorld game;
  // Minutes of flight: only the simulation is of interest, not the pixels.
  game.World().GetSubsystem<engine::Renderer>()->SetDrawOnlyScreenshotFrames(true);
  engine::Random::InitState(1);  // the sparks bob from random phases
  Pilot& pilot = game.World().AddSubsystem(std::make_unique<Pilot>());
  ASSERT_TRUE(game.LoadScene("Menu"));
  GameInstance::Instance()->StartNewGame();
  pilot.Engage(Pilot::Settings{});
  // Five minutes of game time at most: the flight takes about two and a half.
  for (int frame = 0; frame < 5 * 60 * 60 && !Double01InPlay(); ++frame) {
    game.RunFrames(1);
    ASSERT_EQ(pilot.Result(), Pilot::Outcome::Flying) << pilot.Line();
  }
  ASSERT_TRUE(Double01InPlay()) << "no switch to Double01 after " << pilot.GameSeconds() << " s of game time";
  EXPECT_EQ(GameController::Instance()->Token(), 6) << "sparks 1 to 6";
  EXPECT_EQ(pilot.Deaths(), 0);
  EXPECT_GT(GameController::Instance()->PlayerCharacter()->GetTransform().Position().x, 376.0f)
      << "switched at the end of the caves";
}
