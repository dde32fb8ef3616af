// The game's first level: its parallax background shows one group per chapter, and its cavern
// zone pulls the view towards the cavern's framing while the character is inside.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/Camera2DController.h"
#include "game/camera/Camera2DMovingBackground.h"
#include "game/core/GameController.h"
#include "game/player/PlayerCharacter.h"
#include "tests/support/GameWorld.h"

TEST(MainLevel01Camera, BackgroundGroupFollowsTheChapterAndTheCavernZoneMixesTheView) {
  GameWorld game;
  // Opened before the scene loads, so the checks for no errors and no warnings at the end cover
  // loading as well as play.
  engine::LogCapture log;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(2);
  GameController& level = *GameController::Instance();
  auto& background = *game.World().FindByPath("Main Camera")->GetComponent<Camera2DMovingBackground>();
  // The loop below indexes groups 0 to 2 directly, so fewer than three must stop the test here.
  ASSERT_GE(background.backgroundGroups.size(), 3u);
  for (const auto& group : background.backgroundGroups) ASSERT_FALSE(group.backgrounds.empty());

  level.SetCurrentChapterIndex(1);
  // 70 frames at 60 per second are about 1.17 seconds, enough for the one-second cross-fade to
  // finish. Only then are the alphas exactly 0 or 1.
  game.RunFrames(70);
  for (size_t g = 0; g < 3; ++g) {
    for (const auto& sprite : background.backgroundGroups[g].backgrounds) {
      ASSERT_TRUE(sprite);
      EXPECT_EQ(sprite->GetGameObject().ActiveSelf(), g == 1) << sprite->GetGameObject().Name();
      EXPECT_FLOAT_EQ(sprite->Alpha(), g == 1 ? 1.0f : 0.0f) << sprite->GetGameObject().Name();
    }
  }

  PlayerCharacter& character = *level.PlayerCharacter();
  const engine::Vec3 zone =
      game.World().FindByPath("Chapter1Caves/CavernBlendZone")->GetTransform().Position();
  // Without gravity the character stays at the zone's centre instead of falling out of it during
  // the next frames.
  character.GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
  character.GetTransform().SetPosition(zone);
  // The zone reacts in physics steps, so the new position takes effect only after some frames have
  // run.
  game.RunFrames(3);
  const IVirtualCamera2D* top = level.CameraController()->CurrentVirtualCamera().Get();
  EXPECT_EQ(
      top, game.World().FindByPath("Chapter1Caves/CavernBlendZone/Mix")->GetComponent<VirtualCamera2DBase>());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}
