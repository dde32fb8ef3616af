// The moving pieces of the moving-world showcase (DevMovingWorld) as the game loads them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/MovePath.h"
#include "tests/support/GameWorld.h"

using engine::Quat;
using engine::Vec3;

namespace {

struct Pose {
  Vec3 position;
  Quat rotation;
};

class MovingWorldContentTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs against a scene that did
  // not load.
  void SetUp() override { ASSERT_TRUE(game.LoadScene("dev/DevMovingWorld")); }
  engine::GameObject& Piece(const std::string& name) {
    engine::GameObject* o = engine::World::Get().FindByPath("MovingWorld/" + name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // Returns the pose by value, so one stored before more frames run keeps its old numbers for the
  // comparison.
  Pose PoseOf(const std::string& name) {
    const engine::Transform& t = Piece(name).GetTransform();
    return {t.Position(), t.Rotation()};
  }

  GameWorld game;
};

const char* const kMoving[] = {"BezierPlatform", "CatmullRomPlatform", "Pursuer", "Bobber", "Swinger"};

TEST_F(MovingWorldContentTest, PlatformsPursuerAndOscillatorsMoveAndStayFinite) {
  game.RunFrames(60);
  std::map<std::string, Pose> before;
  for (const char* name : kMoving) before[name] = PoseOf(name);
  // Only the poses at both ends of this span are compared, so it must not be a whole number of
  // some piece's periods.
  game.RunFrames(240);
  for (const char* name : kMoving) {
    const Pose now = PoseOf(name);
    // A quaternion and its negation are the same rotation, hence the inner fabs: the dot's size is
    // 1 for equal rotations and cos(angle / 2) otherwise. The 1e-3 margin asks for a turn of about
    // 5.1 degrees, so a piece that only turns passes too.
    const bool moved = (now.position - before[name].position).Length() > 0.1f ||
                       std::fabs(std::fabs(Quat::Dot(now.rotation, before[name].rotation)) - 1) > 1e-3f;
    EXPECT_TRUE(moved) << name;
    for (float v : {now.position.x, now.position.y, now.position.z, now.rotation.x, now.rotation.y,
                    now.rotation.z, now.rotation.w})
      EXPECT_TRUE(std::isfinite(v)) << name;
  }
  // The pursuer starts far from the character, so it runs faster than at factor 1.
  EXPECT_GT(Piece("PursuerPath").GetComponent<MovePath>()->moveSpeedFactor, 1);
}

TEST_F(MovingWorldContentTest, TheCrateRidesTheBezierPlatformThroughAWholeLoop) {
  const engine::Transform& platform = Piece("BezierPlatform").GetTransform();
  const engine::Transform& crate = Piece("PlatformCrate").GetTransform();
  const float loop = Piece("BezierPath").GetComponent<MovePath>()->MoveTime();
  // The cast drops a part frame; the 30 extra frames make up for it and carry the check past the
  // loop's end into the next round.
  const int frames = static_cast<int>(loop * 60) + 30;
  for (int frame = 0; frame < frames; ++frame) {
    game.RunFrames(1);
    const Vec3 d = crate.Position() - platform.Position();
    // Checked after each single frame, so a brief slip or bounce fails at the frame where it
    // happens.
    ASSERT_NEAR(d.y, 0.45f, 0.05f) << "frame " << frame;
    ASSERT_LT(std::fabs(d.x), 1.25f) << "frame " << frame;
  }
}

TEST_F(MovingWorldContentTest, CratesOnTheFloorsTakeTheirDrags) {
  game.RunFrames(30);
  const auto* ice = Piece("IceCrate").GetComponent<engine::Rigidbody2D>();
  const auto* mud = Piece("MudCrate").GetComponent<engine::Rigidbody2D>();
  EXPECT_EQ(ice->LinearDrag(), 0);
  EXPECT_GT(mud->LinearDrag(), 1);
  EXPECT_GT(mud->AngularDrag(), 1);
}

}  // namespace
