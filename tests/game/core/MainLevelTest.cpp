// The game's own first level, opened directly with no save: the first character spawns at the
// start marker, falls onto the ground, and the scene camera follows it.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/GameController.h"
#include "game/player/PlayerCharacter.h"
#include "tests/support/GameWorld.h"

TEST(MainLevel01, Single01SpawnsAtTheMarkerLandsOnTheGroundAndTheCameraFollowsIt) {
  GameWorld game;
  engine::LogCapture log;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(120);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  const auto characters = game.World().FindObjectsOfType<PlayerCharacter>();
  ASSERT_EQ(characters.size(), 1u);
  EXPECT_EQ(characters[0]->CharacterId(), "Single01");
  EXPECT_EQ(GameController::Instance()->PlayerCharacter(), characters[0]);
  const engine::Vec3 marker = game.World().FindByPath("Start")->GetTransform().Position();
  const engine::Vec3 at = characters[0]->GetTransform().Position();
  EXPECT_NEAR(at.x, marker.x, 0.5f);
  EXPECT_NEAR(at.y, 0.5f, 0.05f) << "resting on the ground's top at y 0";
  const engine::Vec3 camera = game.World().FindByPath("Main Camera")->GetTransform().Position();
  EXPECT_LT(std::hypot(camera.x - at.x, camera.y - at.y), 4.0f);
  EXPECT_EQ(camera.z, -10.0f);
}
