// The camera controller's stack and blends, read from what the scene camera shows each frame.
#include <gtest/gtest.h>

#include "game/camera/VirtualCamera2DFixed.h"
#include "tests/game/camera/CameraTestScene.h"

using engine::Vec2;

namespace {

class CameraControllerTest : public CameraTestScene {
 protected:
  // The base class is built first, so its scene is ready for these initialisers. The three poses
  // all differ, so a view on the wrong camera shows up in a comparison.
  VirtualCamera2DFixed& a = Fixed("A", {0, 0}, 0, 4);
  VirtualCamera2DFixed& b = Fixed("B", {10, 0}, 90, 8);
  VirtualCamera2DFixed& c = Fixed("C", {0, 20}, 0, 6);
};

TEST_F(CameraControllerTest, EmptyStackShowsTheAllZeroPoseAtTheCamerasOwnDepth) {
  world.RunFrame(0.1f);
  EXPECT_TRUE(Near(camera->GetTransform().Position(), {0, 0, kCameraDepth}));
  // All four parts are zero, which is not the identity rotation (that has w = 1).
  const engine::Quat r = camera->GetTransform().Rotation();
  EXPECT_EQ(r, (engine::Quat{0, 0, 0, 0}));
  EXPECT_EQ(camera->orthographicSize, 0);
  EXPECT_FALSE(controller->CurrentVirtualCamera());
}

TEST_F(CameraControllerTest, BlendTimeZeroOrBelowCutsAtOnce) {
  for (const float blendTime : {0.0f, -1.0f}) {
    SCOPED_TRACE(blendTime);
    // Cutting to A first moves the view away from B. Otherwise the second pass would start on B,
    // where the first one ended, and prove nothing.
    controller->ChangeOrPushCamera(&a, 0);
    world.RunFrame(0.1f);
    controller->ChangeOrPushCamera(&b, blendTime);
    EXPECT_EQ(controller->CurrentBlendingProgress(), 1);
    world.RunFrame(0.1f);
    EXPECT_TRUE(SamePose(Shown(), b.GetPose()));
    EXPECT_EQ(camera->GetTransform().Position().z, kCameraDepth);
  }
}

TEST_F(CameraControllerTest, BlendFollowsTheCurveFromTheStartPoseToTheTopsLivePose) {
  controller->ChangeOrPushCamera(&a, 0);
  world.RunFrame(0.1f);
  controller->PushCamera(&c, 1);
  Run(0.2f);
  EXPECT_NEAR(controller->CurrentBlendingProgress(), 0.2f, 1e-5f);
  // Moving the target during the blend: the blend ends exactly on it.
  c.GetTransform().SetPosition({4, 20, 0});
  // The target is read anew each frame while the start stays fixed: 0.3 of the way from (0, 0) to
  // the moved C at (4, 20) is (1.2, 6).
  Run(0.1f);
  EXPECT_TRUE(SamePose(Shown(), VirtualCamera2DPose::Lerp(a.GetPose(), c.GetPose(), 0.3f)));
  Run(0.7f);
  EXPECT_TRUE(SamePose(Shown(), c.GetPose()));
  EXPECT_EQ(controller->CurrentBlendingProgress(), 1);
}

TEST_F(CameraControllerTest, PushDuringAHalfDoneBlendStartsFromTheHalfBlendedPose) {
  controller->ChangeOrPushCamera(&a, 0);
  world.RunFrame(0.1f);
  controller->PushCamera(&c, 1);
  Run(0.5f);
  const VirtualCamera2DPose half = VirtualCamera2DPose::Lerp(a.GetPose(), c.GetPose(), 0.5f);
  ASSERT_TRUE(SamePose(Shown(), half));

  // The start is the pose on screen, (0, 10), and not A or C. Halfway from there to B at (10, 0)
  // the view is at (5, 5).
  controller->PushCamera(&b, 2);
  EXPECT_EQ(controller->CurrentBlendingProgress(), 0);
  // A frame of zero length applies the new blend at progress 0, which must leave the picture
  // unchanged.
  world.RunFrame(0);
  EXPECT_TRUE(SamePose(Shown(), half)) << "no jump when the new blend starts";
  Run(1);
  EXPECT_TRUE(SamePose(Shown(), VirtualCamera2DPose::Lerp(half, b.GetPose(), 0.5f)));
  Run(1);
  EXPECT_TRUE(SamePose(Shown(), b.GetPose()));
}

TEST_F(CameraControllerTest, RemovalAndReplacementTakeTheLowestOccurrence) {
  controller->ChangeOrPushCamera(&a, 0);
  controller->PushCamera(&b, 0);
  controller->PushCamera(&a, 0);               // [A, B, A]
  // Taking out the upper A instead would leave [A, B] with B on top.
  controller->PopOrRemoveCameraCamera(&a, 0);  // [B, A]
  EXPECT_EQ(controller->CurrentVirtualCamera().Get(), &a);
  controller->PopCamera(0);  // [B]
  EXPECT_EQ(controller->CurrentVirtualCamera().Get(), &b);

  controller->PushCamera(&b, 0);                     // [B, B]
  // The top stays B because the lower entry was replaced; only the pop below brings C into view.
  EXPECT_TRUE(controller->ChangeCamera(&b, &c, 0));  // [C, B]
  EXPECT_EQ(controller->CurrentVirtualCamera().Get(), &b);
  controller->PopCamera(0);
  EXPECT_EQ(controller->CurrentVirtualCamera().Get(), &c);
}

TEST_F(CameraControllerTest, RemovingACameraNotInTheStackStillRestartsTheBlendToTheSameTop) {
  controller->ChangeOrPushCamera(&a, 0);
  controller->PushCamera(&b, 1);
  Run(0.5f);
  const VirtualCamera2DPose half = Shown();
  // C is not in the stack, so the top stays B, yet a new two-second blend starts from the pose
  // shown. After one second the view is halfway between (5, 0) and (10, 0), at (7.5, 0).
  controller->PopOrRemoveCameraCamera(&c, 2);
  EXPECT_EQ(controller->CurrentVirtualCamera().Get(), &b);
  EXPECT_EQ(controller->CurrentBlendingProgress(), 0);
  Run(1);
  EXPECT_TRUE(SamePose(Shown(), VirtualCamera2DPose::Lerp(half, b.GetPose(), 0.5f)));
}

TEST_F(CameraControllerTest, ChangingACameraNotInTheStackReturnsFalseAndStartsNoBlend) {
  controller->ChangeOrPushCamera(&a, 0);
  EXPECT_FALSE(controller->ChangeCamera(&b, &c, 1));
  // Still 1 from the cut to A: a failed change ignores the blend time it was given.
  EXPECT_EQ(controller->CurrentBlendingProgress(), 1);
  EXPECT_EQ(controller->CurrentVirtualCamera().Get(), &a);
}

TEST_F(CameraControllerTest, ClearDuringABlendLeavesTheTimerRunningUntilACut) {
  controller->ChangeOrPushCamera(&a, 0);
  controller->PushCamera(&b, 1);
  Run(0.3f);
  controller->Clear();
  EXPECT_FALSE(controller->CurrentVirtualCamera());
  // The timer needs no camera to go on: 0.3 + 0.2 = 0.5 of the one-second blend.
  Run(0.2f);
  EXPECT_NEAR(controller->CurrentBlendingProgress(), 0.5f, 1e-5f);
  controller->ChangeOrPushCamera(&c, 0);
  EXPECT_EQ(controller->CurrentBlendingProgress(), 1);
  world.RunFrame(0.1f);
  EXPECT_TRUE(SamePose(Shown(), c.GetPose()));
}

TEST_F(CameraControllerTest, BlendCurveOutsideZeroToOneSaturatesAtTheEndPoses) {
  // Dips to -1 at the start and peaks at 2 in the middle.
  controller->defaultBlendCurve = engine::FloatCurve({{0, -1, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}});
  controller->ChangeOrPushCamera(&a, 0);
  controller->PushCamera(&b, 1);
  Run(0.1f, 0.01f);  // curve well below 0
  // Makes sure the curve really is negative here, so that the pose check below tests the lower
  // limit. Unlimited, a curve value of 2 would carry the view past B to (20, 0).
  ASSERT_LT(controller->defaultBlendCurve.Evaluate(controller->CurrentBlendingProgress()), 0);
  EXPECT_TRUE(SamePose(Shown(), a.GetPose()));
  Run(0.4f);  // progress 0.5: curve at 2
  EXPECT_TRUE(SamePose(Shown(), b.GetPose()));
}

TEST_F(CameraControllerTest, BlendStandsStillWhileTimeIsStopped) {
  controller->ChangeOrPushCamera(&a, 0);
  controller->PushCamera(&b, 1);
  Run(0.5f);
  engine::Time::SetTimeScale(0);
  Run(1);
  EXPECT_NEAR(controller->CurrentBlendingProgress(), 0.5f, 1e-5f);
  // The time scale is set through a static call and not on this world, so it is put back for the
  // tests that follow.
  engine::Time::SetTimeScale(1);
}

TEST_F(CameraControllerTest, DestroyedTopCameraHoldsTheViewWhereItIs) {
  controller->ChangeOrPushCamera(&a, 0);
  controller->PushCamera(&b, 1);
  Run(0.5f);
  const VirtualCamera2DPose before = Shown();
  world.DestroyImmediate(b.GetGameObject());
  // Long enough to finish the blend had B lived; the view stays at the halfway pose instead. The
  // fixture's b refers to a destroyed object from here on and must not be used.
  Run(1);
  EXPECT_TRUE(SamePose(Shown(), before));
  // A camera made after it (perhaps where it was) takes the top over: the view goes there.
  VirtualCamera2DFixed& d = Fixed("D", {-6, 3}, 45, 5);
  controller->ChangeCamera(&d, 0);
  Run(0.1f);
  EXPECT_TRUE(SamePose(Shown(), d.GetPose()));
}

TEST_F(CameraControllerTest, CameraPropertyFindsTheSceneCameraAgainAfterItIsReplaced) {
  EXPECT_EQ(controller->Camera(), camera);
  // Unlike DestroyImmediate, this is followed by a frame before the result is checked. The
  // replacement is then found on the next call with no frame in between, so a lost camera is
  // looked up again.
  engine::Destroy(*camera);
  world.RunFrame(0.1f);
  EXPECT_EQ(controller->Camera(), nullptr);
  auto& replacement = controller->GetGameObject().AddComponent<engine::Camera>();
  EXPECT_EQ(controller->Camera(), &replacement);
}

}  // namespace
