// The game's two characters fly as designed: Single01 hops up and forward without spinning, rights
// itself quickly when tipped and rolls back upright from any landing; Double01 tilts and climbs on
// one engine and climbs straight on both.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Assets.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "game/player/PlayerCharacter.h"
#include "tests/support/GameWorld.h"

namespace {

struct Flight {
  engine::Vec2 velocity;
  float spin;  // degrees per second, counter-clockwise positive
};

// Makes the character in mid-air, waits until its engines may fire, then fires the listed engines
// once and reports the motion right after the shot.
Flight ShotOf(const char* character, std::initializer_list<int> engines) {
  GameWorld game;
  engine::LogCapture log;
  engine::GameObject* root =
      engine::Assets::Instantiate(std::string("templates/characters/") + character, {0, 20, 0});
  EXPECT_NE(root, nullptr);
  auto* player = root->GetComponent<PlayerCharacter>();
  auto* body = root->GetComponent<engine::Rigidbody2D>();
  const float step = engine::Time::FixedDeltaTime();
  for (int i = 0; i < 30; ++i) game.World().RunFrame(step);  // past every engine's first spacing
  const engine::Vec2 falling = body->Velocity();
  for (int i : engines) player->TryShoot(i);
  game.World().RunFrame(step);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  // Take away what one more step of falling added, so the figures are the shot's alone.
  return {body->Velocity() - falling - engine::Vec2{0, -9.81f * step}, body->AngularVelocity()};
}

TEST(CharacterTemplates, Single01HopsUpAndForwardWithoutSpinning) {
  const Flight hop = ShotOf("Single01", {0});
  EXPECT_GT(hop.velocity.y, 2.5f);
  EXPECT_GT(hop.velocity.x, 0.5f);
  EXPECT_LT(hop.velocity.x, 0.5f * hop.velocity.y) << "mostly up";
  EXPECT_LT(std::fabs(hop.spin), 1.0f) << "the push goes through the centre of mass";
}

// Single01 on flat ground, let go at `tilt` degrees and left alone for `seconds`: how far from
// upright it ends and how fast it still moves.
struct Settled {
  float tilt;
  float speed;
};
Settled LeftAlone(float tilt, float seconds) {
  GameWorld game;
  engine::GameObject& ground = engine::CreateObject("Ground");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<engine::BoxCollider2D>().SetSize({40, 1});
  engine::GameObject* root = engine::Assets::Instantiate("templates/characters/Single01", {0, 0.6f, 0},
                                                         engine::Quat::Euler(0, 0, tilt));
  EXPECT_NE(root, nullptr);
  if (!root) return {tilt, 0};
  const auto* body = root->GetComponent<engine::Rigidbody2D>();
  game.RunFrames(static_cast<int>(seconds * 60));
  return {std::fmod(body->Rotation() + 540.0f, 360.0f) - 180.0f, body->Velocity().Length()};
}

// Knocked askew by a landing or a bump, as steady tapping does, Single01 rocks back upright on its
// broad rounded bottom within two seconds, wherever it lands between the two sides.
TEST(CharacterTemplates, Single01TippedOverRightsItselfWithinTwoSeconds) {
  for (const float tilt : {10.0f, 20.0f, 30.0f, 45.0f, 60.0f, -15.0f, -30.0f, -45.0f, -60.0f}) {
    const Settled settled = LeftAlone(tilt, 2);
    EXPECT_LT(std::fabs(settled.tilt), 10.0f) << "let go at " << tilt << " degrees";
  }
}

// Dropped on its side, on its back or anywhere between, Single01 rolls back onto its rounded bottom:
// its weight sits low, and its cap keeps it from balancing on its head.
TEST(CharacterTemplates, Single01RollsBackUprightFromAnyLanding) {
  for (const float tilt : {90.0f, 135.0f, 170.0f, 179.0f, -100.0f, -170.0f}) {
    EXPECT_LT(std::fabs(LeftAlone(tilt, 4).tilt), 30.0f) << "dropped at " << tilt << " degrees";
    EXPECT_LT(LeftAlone(tilt, 6).speed, 0.05f) << "dropped at " << tilt << " degrees: at rest";
  }
}

TEST(CharacterTemplates, Double01TiltsOnOneEngineAndClimbsStraightOnBoth) {
  const Flight left = ShotOf("Double01", {0});
  const Flight right = ShotOf("Double01", {1});
  const Flight both = ShotOf("Double01", {0, 1});
  EXPECT_GT(left.velocity.y, 1.0f);
  EXPECT_LT(left.spin, -10.0f) << "the left engine turns it clockwise";
  EXPECT_GT(right.spin, 10.0f);
  EXPECT_NEAR(both.spin, 0.0f, 0.5f);
  EXPECT_NEAR(both.velocity.x, 0.0f, 0.01f);
  EXPECT_NEAR(both.velocity.y, 2 * left.velocity.y, 0.05f);
}

}  // namespace
