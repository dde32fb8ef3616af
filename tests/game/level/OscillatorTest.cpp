#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "game/level/MoveWithCurves.h"
#include "game/level/RotateWithCurves.h"
#include "tests/support/GameWorld.h"
#include "tests/support/NearAssertions.h"

using engine::FloatCurve;
using engine::Quat;
using engine::Vec3;

namespace {

// Away from the origin, so that a position written without adding the rest pose would be noticed.
constexpr Vec3 kRest{10, 2, 0};

class OscillatorTest : public ::testing::Test {
 protected:
  // Falling from 1 at time 0 to 0 at time 1, over a period of 2 with magnitude 3 on x.
  MoveWithCurves& Bobber(const char* name = "Bobber") {
    engine::GameObject& o = engine::CreateObject(name);
    o.GetTransform().SetLocalPosition(kRest);
    auto& move = o.AddComponent<MoveWithCurves>();
    move.axes.curveX = FloatCurve::Linear(0, 1, 1, 0);
    move.movePeriod = {2, 1, 1};
    move.moveMagnitude = {3, 0, 0};
    return move;
  }
  static Vec3 Offset(const MoveWithCurves& m) { return m.GetTransform().LocalPosition() - kRest; }
  // Frames of exactly one physics step.
  void Steps(int n) { game.RunFrames(n, engine::Time::FixedDeltaTime()); }

  GameWorld game;
};

TEST_F(OscillatorTest, DefaultComponentsMoveNothing) {
  engine::GameObject& o = engine::CreateObject("Still");
  o.GetTransform().SetLocalPosition(kRest);
  o.GetTransform().SetLocalRotation(Quat::FromZ(20));
  o.AddComponent<MoveWithCurves>();
  o.AddComponent<RotateWithCurves>();
  Steps(37);
  EXPECT_EQ(o.GetTransform().LocalPosition(), kRest);
  EXPECT_TRUE(SameRotation(o.GetTransform().LocalRotation(), Quat::FromZ(20)));
}

TEST_F(OscillatorTest, LinearCurveOffsetsAndTheWrapBackNearTheTop) {
  MoveWithCurves& move = Bobber();
  // After k steps of 0.02 s the x timer is tau = 0.02 k (mod 2): offset 3 (1 - tau / 2).
  struct Case {
    int steps;
    float offset;
  };
  // Step 100 is left out on purpose: the timer then stands at 2, where rounding decides between
  // the end of the curve, offset 0, and its start, offset 3. Steps 99 and 101 lie clearly on
  // either side of the wrap.
  const Case cases[] = {{1, 2.97f}, {49, 1.5f}, {49, 0.03f}, {2, 2.97f}};  // cumulative: 1, 50, 99, 101
  for (const Case& c : cases) {
    Steps(c.steps);
    EXPECT_NEAR(Offset(move).x, c.offset, 1e-3f) << "after " << c.steps << " more steps";
    EXPECT_EQ(Offset(move).y, 0);
  }
}

TEST_F(OscillatorTest, AnInitialTimeBeyondThePeriodWrapsOnTheFirstStep) {
  MoveWithCurves& move = Bobber();
  move.initialTime = {5, 0, 0};
  Steps(1);  // tau = 5.02 mod 2 = 1.02
  EXPECT_NEAR(Offset(move).x, 3 * (1 - 1.02f / 2), 1e-4f);
}

TEST_F(OscillatorTest, EqualSettingsMoveInLockstepRandomStartsDoNot) {
  // A fixed seed makes the random starts of C and D the same in every run, so their inequality
  // cannot fail by chance.
  engine::Random::InitState(7);
  MoveWithCurves& a = Bobber("A");
  MoveWithCurves& b = Bobber("B");
  MoveWithCurves& c = Bobber("C");
  MoveWithCurves& d = Bobber("D");
  c.randomInitialTime.x = true;
  d.randomInitialTime.x = true;
  for (int k = 0; k < 5; ++k) {
    Steps(13);
    EXPECT_EQ(Offset(a), Offset(b));
    EXPECT_NE(Offset(c).x, Offset(d).x);
  }
}

TEST_F(OscillatorTest, ResetInMidSwingMakesTheCurrentPoseTheRest) {
  MoveWithCurves& move = Bobber();
  Steps(50);  // offset 1.5
  const Vec3 displaced = move.GetTransform().LocalPosition();
  move.ResetMovement();
  Steps(1);
  // The timer starts over as well: one step gives 2.97 from the new rest, so x is 10 + 1.5 + 2.97
  // = 14.47. A timer that ran on would have given 1.47 in place of 2.97.
  EXPECT_TRUE(Near(move.GetTransform().LocalPosition(), displaced + Vec3{2.97f, 0, 0}, 1e-4f));
}

TEST_F(OscillatorTest, AZeroPeriodAxisContributesNothing) {
  MoveWithCurves& move = Bobber();
  move.axes.curveY = FloatCurve::Linear(0, 1, 1, 0);
  move.moveMagnitude.y = 4;
  move.movePeriod.y = 0;
  engine::GameObject& o = engine::CreateObject("Swing");
  auto& rotate = o.AddComponent<RotateWithCurves>();
  rotate.axes.curveZ = FloatCurve::Linear(0, 1, 1, 0);
  rotate.rotateMagnitudeAngle = {45, 0, 90};
  rotate.rotatePeriod = {0, 1, 2};
  Steps(50);
  EXPECT_NEAR(Offset(move).x, 1.5f, 1e-3f);
  EXPECT_EQ(Offset(move).y, 0);
  const Quat q = o.GetTransform().LocalRotation();
  EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
  EXPECT_TRUE(SameRotation(q, Quat::FromZ(45), 1e-4f));
}

// An axis at magnitude 0 moves nothing, but its clock runs on: given a magnitude later, it swings
// in the phase of an axis that moved all along.
TEST_F(OscillatorTest, AZeroMagnitudeAxisKeepsItsClock) {
  MoveWithCurves& still = Bobber("Still");
  MoveWithCurves& moving = Bobber("Moving");
  still.moveMagnitude.x = 0;
  Steps(30);
  EXPECT_EQ(Offset(still).x, 0);
  still.moveMagnitude.x = 3;
  Steps(1);  // tau = 0.62
  EXPECT_NEAR(Offset(still).x, 3 * (1 - 0.62f / 2), 1e-4f);
  EXPECT_EQ(Offset(still).x, Offset(moving).x);
}
TEST_F(OscillatorTest, RotationTurnsFromTheRestRotationInTheObjectsFrame) {
  engine::GameObject& o = engine::CreateObject("Swing");
  o.GetTransform().SetLocalRotation(Quat::FromZ(30));
  auto& rotate = o.AddComponent<RotateWithCurves>();
  rotate.axes.curveZ = FloatCurve::Linear(0, 1, 1, 0);
  rotate.axes.curveX = FloatCurve::Linear(0, 1, 1, 0);
  rotate.rotateMagnitudeAngle = {0, 0, 40};
  rotate.rotatePeriod = {1, 1, 2};
  Steps(50);  // z value 0.5: 20 degrees on top of the 30
  EXPECT_TRUE(SameRotation(o.GetTransform().LocalRotation(), Quat::FromZ(50), 1e-4f));

  rotate.rotateMagnitudeAngle = {10, 0, 40};  // both axes: start * Ry * Rx * Rz
  Steps(25);                                  // x timer 0.5 of 1, z timer 1.5 of 2
  const Quat expected = Quat::FromZ(30) * Quat::Euler(10 * 0.5f, 0, 40 * 0.25f);
  EXPECT_TRUE(SameRotation(o.GetTransform().LocalRotation(), expected, 1e-4f));
}

// On a parent that moves and turns after the rest pose was taken (a swinging lamp on a moving
// platform): the swing and the turn are the parent's own, so they go along with it.
TEST_F(OscillatorTest, UnderAMovingParentTheSwingAndTheTurnGoAlong) {
  engine::GameObject& parent = engine::CreateObject("Parent");
  parent.GetTransform().SetPositionAndRotation({100, 0, 0}, Quat::FromZ(90));
  MoveWithCurves& move = Bobber();
  engine::Transform& t = move.GetTransform();
  t.SetParent(&parent.GetTransform(), false);  // kRest is its local position
  t.SetLocalRotation(Quat::FromZ(30));
  auto& rotate = move.GetGameObject().AddComponent<RotateWithCurves>();
  rotate.axes.curveZ = FloatCurve::Linear(0, 1, 1, 0);
  rotate.rotateMagnitudeAngle = {0, 0, 40};
  rotate.rotatePeriod = {1, 1, 2};
  Steps(1);  // both took their rest pose
  parent.GetTransform().SetPositionAndRotation({50, 10, 0}, Quat::FromZ(180));
  Steps(49);  // 50 steps: 1.5 along x, 20 degrees on top of the 30
  EXPECT_TRUE(Near(t.LocalPosition(), {11.5f, 2, 0}));
  EXPECT_TRUE(Near(t.Position(), {50 - 11.5f, 10 - 2, 0}));
  EXPECT_TRUE(SameRotation(t.LocalRotation(), Quat::FromZ(50), 1e-4f));
  EXPECT_TRUE(SameRotation(t.Rotation(), Quat::FromZ(230), 1e-4f));
}

}  // namespace
