// Continuous collision: a fast ball shot at a thin wall. Swept, it stops at the wall; without the
// sweep it passes through in one step. With the world's sweep on, dynamic bodies are swept against
// static ones, bullets against moving ones too; the project's "physics" section turns it off.
#include <gtest/gtest.h>

#include <memory>

#include "engine/data/ProjectSettings.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/Log.h"
#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class ContinuousCollisionTest : public PhysicsTest {
 protected:
  ContinuousCollisionTest() : PhysicsTest({0, 0}) {}

  // Shoots a 0.1 m ball at 400 m/s (8 m per step) at a 0.1 m wall 4 m ahead; where is it after
  // five steps?
  float ShootThroughWall(bool bullet, bool movingWall = false) {
    GameObject& wall = Make("Wall", {4, 0});
    if (movingWall) {
      auto& heavy = wall.AddComponent<Rigidbody2D>();
      heavy.SetMass(1e6f);
      heavy.SetFixedRotation(true);
    }
    wall.AddComponent<BoxCollider2D>().SetSize({0.1f, 4});
    GameObject& ball = Make("Ball", {0, 0});
    auto& rb = ball.AddComponent<Rigidbody2D>();
    rb.SetBullet(bullet);
    ball.AddComponent<CircleCollider2D>().SetRadius(0.05f);
    rb.SetVelocity({400, 0});
    Steps(5);
    return rb.Position().x;
  }
};

}  // namespace

TEST_F(ContinuousCollisionTest, OnByDefaultAFastBodyStopsAtAThinWall) {
  EXPECT_TRUE(physics.ContinuousCollision());
  EXPECT_LT(ShootThroughWall(false), 4.0f);
}

TEST_F(ContinuousCollisionTest, OffAFastBodyPassesThrough) {
  physics.SetContinuousCollision(false);
  EXPECT_GT(ShootThroughWall(false), 4.0f) << "no sweep: it tunnels";
}

TEST_F(ContinuousCollisionTest, OnlyABulletIsSweptAgainstAMovingBody) {
  EXPECT_GT(ShootThroughWall(false, true), 4.0f);
  for (GameObject* root : world.RootObjects()) world.DestroyImmediate(*root);
  EXPECT_LT(ShootThroughWall(true, true), 4.0f);
}

TEST(PhysicsSettingsTest, TheProjectSectionSwitchesItOff) {
  EXPECT_TRUE(PhysicsSettings::Parse("").continuousCollision);
  EXPECT_FALSE(PhysicsSettings::Parse(R"({"continuousCollision": false})").continuousCollision);
  LogCapture log;
  EXPECT_TRUE(PhysicsSettings::Parse(R"({"continuous": false})").continuousCollision) << "defaults stay";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "project.json: physics: continuous: unknown key"));

  ProjectSettings project;
  project.physicsJson = R"({"continuousCollision": false})";
  ProjectSettings::SetCurrent(project);
  World world;
  auto& physics = world.AddSubsystem(std::make_unique<PhysicsWorld>());
  EXPECT_FALSE(physics.ContinuousCollision());
  ProjectSettings::SetCurrent({});
}
