// Pose interpolation (clamped, the shorter way round) and the three kinds of virtual camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quat.h"
#include "game/camera/VirtualCamera2DTwoBlended.h"
#include "game/camera/VirtualCameraSimple2DFollowing.h"
#include "tests/game/camera/CameraTestScene.h"

using engine::Quat;
using engine::Vec2;

namespace {

// Lets the tests state a roll in degrees about z where the pose itself holds a quaternion.
VirtualCamera2DPose Pose(Vec2 position, float degrees, float size) {
  return {position, Quat::FromZ(degrees), size};
}

TEST(VirtualCamera2DPoseTest, LerpClampsItsParameter) {
  const VirtualCamera2DPose start = Pose({0, 0}, 0, 2);
  const VirtualCamera2DPose end = Pose({10, -4}, 90, 6);
  struct Case {
    float t;
    Vec2 position;
    float degrees;
    float size;
  };
  // At t 0.25 the position is a quarter of (10, -4), which is (2.5, -1), and the size is 2 + 4 *
  // 0.25 = 3. The values -3 and 7 must give exactly the start and the end instead of
  // extrapolating.
  for (const Case& c : {Case{-3, {0, 0}, 0, 2}, Case{0.25f, {2.5f, -1}, 0, 3}, Case{1, {10, -4}, 90, 6},
                        Case{7, {10, -4}, 90, 6}}) {
    SCOPED_TRACE(c.t);
    const VirtualCamera2DPose p = VirtualCamera2DPose::Lerp(start, end, c.t);
    EXPECT_TRUE(Near(p.position, c.position));
    EXPECT_FLOAT_EQ(p.size, c.size);
    // The rotation is compared only at the two ends, so the 0 degrees given in the t 0.25 case is
    // not an expected value.
    if (c.t <= 0 || c.t >= 1) {
      EXPECT_TRUE(SameRotation(p.rotation, Quat::FromZ(c.degrees)));
    }
  }
}

TEST(VirtualCamera2DPoseTest, RotationTakesTheShorterWayRound) {
  // The quaternions of 0 and 350 degrees lie on opposite sides (dot < 0): without the sign flip
  // the midpoint would be 175 degrees.
  const VirtualCamera2DPose zero = Pose({}, 0, 1);
  // 350 degrees is the same rotation as -10, so the short way from 0 passes through -5 at the
  // midpoint.
  const VirtualCamera2DPose late = Pose({}, 350, 1);
  ASSERT_LT(Quat::Dot(zero.rotation, late.rotation), 0);
  const VirtualCamera2DPose mid = VirtualCamera2DPose::Lerp(zero, late, 0.5f);
  EXPECT_NEAR(mid.rotation.ZDegrees(), -5, 1e-3);
  // Steps of 0.125 are exact in binary, so the loop really reaches t 1. Every sample must lie
  // between 0 and -10 degrees; a path the long way round would leave that range.
  for (float t = 0; t <= 1.0f; t += 0.125f) {
    const float degrees = VirtualCamera2DPose::Lerp(zero, late, t).rotation.ZDegrees();
    EXPECT_TRUE(degrees <= 1e-3f && degrees >= -10.001f) << "t " << t << ": " << degrees;
  }
}

TEST(VirtualCamera2DPoseTest, ARotationTooShortToNormaliseGivesTheEndRotation) {
  const VirtualCamera2DPose none{};  // all-zero rotation, as an empty stack shows
  const VirtualCamera2DPose end = Pose({4, 4}, 30, 5);
  // At t 0 the mix is the all-zero rotation itself, which has no direction to normalise, so even
  // the start of the blend must show the end's rotation.
  for (const float t : {0.0f, 0.5f}) {
    EXPECT_TRUE(SameRotation(VirtualCamera2DPose::Lerp(none, end, t).rotation, end.rotation)) << t;
  }
}

class VirtualCameraTest : public CameraTestScene {};

TEST_F(VirtualCameraTest, FixedCameraFramesItsOwnObject) {
  VirtualCamera2DFixed& fixed = Fixed("Fixed", {7, -2}, 45, 9);
  // The pose has a two-dimensional position, so the depth of 5 must leave it unchanged.
  fixed.GetTransform().SetPosition({7, -2, 5});
  EXPECT_TRUE(SamePose(fixed.GetPose(), Pose({7, -2}, 45, 9)));
}

TEST_F(VirtualCameraTest, TwoBlendedCameraMixesItsCamerasByItsWeight) {
  VirtualCamera2DFixed& one = Fixed("One", {0, 0}, 0, 4);
  VirtualCamera2DFixed& two = Fixed("Two", {10, 6}, 0, 8);
  auto& mix = world.CreateObject("Mix").AddComponent<VirtualCamera2DTwoBlended>();
  mix.camera1 = &one;
  mix.camera2 = &two;
  // The weight has not been set yet, so this also fixes its default as an even mix: position (10 /
  // 2, 6 / 2) and size (4 + 8) / 2 = 6.
  EXPECT_TRUE(SamePose(mix.GetPose(), Pose({5, 3}, 0, 6)));
  mix.t = 0;
  EXPECT_TRUE(SamePose(mix.GetPose(), one.GetPose()));
  mix.t = 1;
  EXPECT_TRUE(SamePose(mix.GetPose(), two.GetPose()));
}

class FollowingCameraTest : public CameraTestScene {
 protected:
  FollowingCameraTest() {
    // With the offset below, the target is (2, 1 + 1) = (2, 2). The body's 70 degree roll and the
    // offset's depth of 99 are there to show that neither reaches the pose.
    body.GetTransform().SetPositionAndRotation({2, 1, 0}, Quat::FromZ(70));
    follow.offset = {0, 1, 99};
  }
  // One frame of one physics step.
  void Step() { world.RunFrame(engine::Time::FixedDeltaTime()); }

  // Must stay declared before the camera, whose initialiser adds the component to this object.
  engine::GameObject& body = world.CreateObject("Body");
  VirtualCameraSimple2DFollowing& follow = body.AddComponent<VirtualCameraSimple2DFollowing>();
};

TEST_F(FollowingCameraTest, SnapsAtTheFirstStepThenApproachesGeometricallyWithoutOvershoot) {
  EXPECT_TRUE(SamePose(follow.GetPose(), Pose({2, 2}, 0, 6))) << "target before any step, upright";
  Step();
  EXPECT_TRUE(SamePose(follow.GetPose(), Pose({2, 2}, 0, 6))) << "snap";

  body.GetTransform().SetPosition({12, 1, 0});
  // Each step multiplies the remaining distance by e^(-factor * step time). This ratio lies
  // between 0 and 1 for a positive factor, so the gap shrinks without changing sign.
  const float ratio = std::exp(-follow.maxLerpFactor * engine::Time::FixedDeltaTime());
  // The body has jumped from x 2 to x 12 while the camera is still at 2.
  float gap = 10;
  for (int i = 0; i < 60; ++i) {
    Step();
    const float next = 12 - follow.GetPose().position.x;
    ASSERT_GE(next, 0) << "passed the target at step " << i;
    ASSERT_NEAR(next, gap * ratio, 1e-4f) << "step " << i;
    gap = next;
  }
  EXPECT_LT(gap, 0.01f);
  // The body moved only along x, so the height must not drift.
  EXPECT_NEAR(follow.GetPose().position.y, 2, 1e-5f);
}

TEST_F(FollowingCameraTest, PoseChangesOnlyAtPhysicsSteps) {
  Step();
  body.GetTransform().SetPosition({8, 1, 0});
  const VirtualCamera2DPose before = follow.GetPose();
  // A quarter of a step's time does not complete a physics step, so the pose must stay exactly the
  // same; hence the tolerance of 0.
  world.RunFrame(engine::Time::FixedDeltaTime() / 4);
  EXPECT_TRUE(SamePose(follow.GetPose(), before, 0));
}

TEST_F(FollowingCameraTest, UpDirectionSetsTheRollAndSizeIsFixed) {
  follow.upDirection = {-1, 0};  // up points left: a quarter turn counter-clockwise
  follow.size = 3;
  // The position stays at (2, 2), so the offset is applied along the world axes. Turned with the
  // roll, it would give (1, 1).
  EXPECT_TRUE(SamePose(follow.GetTargetPose(), Pose({2, 2}, 90, 3)));
}

TEST_F(FollowingCameraTest, ABlendTowardsItUsesItsSmoothedPose) {
  Step();
  // A blend time of 0 shows this camera's pose straight away, without a mix with an earlier one.
  controller->ChangeOrPushCamera(&follow, 0);
  body.GetTransform().SetPosition({30, 1, 0});
  Step();
  // Makes sure that the smoothed pose and the target are far apart, as otherwise the next check
  // could not tell which of them is shown.
  ASSERT_GT(std::fabs(follow.GetPose().position.x - follow.GetTargetPose().position.x), 1);
  EXPECT_TRUE(SamePose(Shown(), follow.GetPose()));
}

}  // namespace

namespace {

// On a screen narrower than the least view width asked for, the size grows until the view is that
// wide and the lead shrinks to its share of the half width; on a wide screen both stay as set.
TEST_F(FollowingCameraTest, ANarrowScreenWidensTheViewAndShortensTheLead) {
  follow.offset = {4, 2, 0};
  follow.minViewWidth = 14;
  follow.maxLeadShare = 0.45f;
  struct Case {
    engine::Vec2 screen;
    float size;
    float leadX;
  };
  // Size is half the view height. At 1080x2400 the aspect is 0.45, so a half width of 7 needs size
  // 7 / 0.45 = 14 / 0.9, and the lead is cut to 0.45 * 7 = 3.15. At 1280x720 the half width is
  // about 10.67, whose share of 4.8 leaves the lead of 4 alone.
  for (const Case& c : {Case{{1280, 720}, 6, 4}, Case{{2400, 1080}, 6, 4},
                        Case{{1080, 2400}, 14 / 0.9f, 3.15f}, Case{{1000, 1000}, 7, 3.15f}}) {
    camera->SetScreenSize(c.screen);
    const VirtualCamera2DPose pose = follow.GetTargetPose();
    EXPECT_NEAR(pose.size, c.size, 1e-4f) << c.screen.x << "x" << c.screen.y;
    // Subtracting the body's x of 2 leaves the lead.
    EXPECT_NEAR(pose.position.x - 2, c.leadX, 1e-4f) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(pose.position.y, 3, 1e-5f);
  }
}

TEST_F(VirtualCameraTest, AFixedFramingKeepsItsWidthOnANarrowScreen) {
  VirtualCamera2DFixed& fixed = Fixed("Fixed", {7, -2}, 0, 9);
  fixed.minViewWidth = 24;
  camera->SetScreenSize({1280, 720});
  // Size 9 on this screen is 9 * 2 * 16 / 9 = 32 wide, already more than 24.
  EXPECT_NEAR(fixed.GetPose().size, 9, 1e-5f);
  camera->SetScreenSize({1080, 2400});
  // Full height times the aspect 1080 / 2400 = 0.45 gives the width, which must be exactly the
  // minimum.
  EXPECT_NEAR(fixed.GetPose().size * 2 * 0.45f, 24, 1e-4f);
}

// The menu's framing: a view made taller by a narrow screen keeps its bottom edge and grows upward.
TEST_F(VirtualCameraTest, AFramingThatGrowsUpwardKeepsItsBottomEdge) {
  VirtualCamera2DFixed& fixed = Fixed("Fixed", {7, -2}, 0, 5);
  fixed.minViewWidth = 16;
  fixed.growUpward = true;
  for (const Vec2 screen : {Vec2{1280, 720}, Vec2{1080, 2400}, Vec2{1000, 1000}}) {
    camera->SetScreenSize(screen);
    const VirtualCamera2DPose pose = fixed.GetPose();
    // The bottom edge starts at -2 - 5 = -7. On the square screen the size becomes 8, so the
    // centre must rise to y 1 to keep it there.
    EXPECT_NEAR(pose.position.y - pose.size, -7, 1e-4f) << screen.x << "x" << screen.y;
    EXPECT_NEAR(pose.position.x, 7, 1e-5f);
  }
  // The loop's last screen, the square one, is still set here.
  EXPECT_GT(fixed.GetPose().size, 5) << "the square screen is narrower than 16 wide at size 5";
}

}  // namespace
