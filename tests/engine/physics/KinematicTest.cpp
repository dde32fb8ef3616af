// Kinematic target poses: MovePosition, MoveRotation and code-set Transforms of kinematic bodies
// move them by velocity, so what rests on them rides along; other bodies are teleported.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

constexpr float kStep = 0.02f;

// Drives its kinematic body 5 m to the right in one second, rest to rest: 20 m/s² for half a
// second, then -20 m/s², one target per physics step.
class PlatformDriver final : public Component {
 public:
  bool byTransform = false;
  int step = 0;
  int steps = 50;

  static float X(float t) { return t <= 0.5f ? 10 * t * t : 5 - 10 * (1 - t) * (1 - t); }

 protected:
  void FixedUpdate() override {
    if (step >= steps) return;
    ++step;
    const float x = X(static_cast<float>(step) * kStep);
    if (byTransform) {
      GetTransform().SetPosition({x, 0, 0});
    } else {
      GetComponent<Rigidbody2D>()->MovePosition({x, 0});
    }
  }
};

class KinematicTest : public PhysicsTest {
 protected:
  Rigidbody2D& Platform(Vec2 at = {0, 0}) {
    GameObject& o = Make("Platform", at);
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetBodyType(RigidbodyType2D::Kinematic);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize({6, 0.5f});
    box.SetFriction(2.5f);
    return rb;
  }
  // A flat crate (too flat to tip at 20 m/s²) resting on the platform's top.
  Rigidbody2D& Crate() {
    GameObject& o = Make("Crate", {0, 0.5f});
    auto& rb = o.AddComponent<Rigidbody2D>();
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize({2, 0.5f});
    box.SetFriction(2.5f);  // holds 20 m/s² without slipping (μg = 25 m/s²)
    return rb;
  }
};

}  // namespace

TEST_F(KinematicTest, MovingAPlatformCarriesTheCrateOnItFiveMetresInOneSecond) {
  for (const bool byTransform : {false, true}) {
    SCOPED_TRACE(byTransform ? "Transform set by code" : "MovePosition");
    Rigidbody2D& platform = Platform();
    Rigidbody2D& crate = Crate();
    Steps(25);  // the crate settles
    const float restY = crate.Position().y;
    ASSERT_NEAR(restY, 0.5f, 0.02f);
    ASSERT_NEAR(crate.Position().x, 0, 1e-3f);

    auto& driver = platform.GetGameObject().AddComponent<PlatformDriver>();
    driver.byTransform = byTransform;
    for (int i = 1; i <= 50; ++i) {
      Steps(1);
      // Each step ends on its target, moved there by velocity rather than put there.
      ASSERT_NEAR(platform.Position().x, PlatformDriver::X(static_cast<float>(i) * kStep), 1e-4f) << i;
      ASSERT_EQ(platform.Velocity().x, 0) << "cleared after the step that reached the target";
    }
    EXPECT_NEAR(platform.Position().x, 5, 1e-4f);
    EXPECT_NEAR(crate.Position().x, 5, 0.05f) << "carried along by friction";
    EXPECT_NEAR(crate.Position().y, restY, 0.02f) << "still resting on the platform";
    EXPECT_NEAR(crate.Rotation(), 0, 0.5f);

    // No new target: the platform stays, and so does the crate.
    Steps(10);
    EXPECT_NEAR(platform.Position().x, 5, 1e-4f);
    EXPECT_NEAR(crate.Position().x, 5, 0.05f);
    EXPECT_NEAR(crate.Velocity().x, 0, 0.05f);
    world.Destroy(platform.GetGameObject());
    world.Destroy(crate.GetGameObject());
    Steps(1);
  }
}

TEST_F(KinematicTest, MoveRotationTurnsTheShortWayInOneStepAndKeepsThePosition) {
  Rigidbody2D& platform = Platform({3, 4});
  platform.MoveRotation(90);
  Steps(1);
  EXPECT_NEAR(platform.Rotation(), 90, 1e-3f);
  EXPECT_NEAR(platform.GetTransform().Rotation().ZDegrees(), 90, 1e-3f);
  EXPECT_NEAR(platform.Position().x, 3, 1e-5f);
  EXPECT_NEAR(platform.Position().y, 4, 1e-5f);
  EXPECT_EQ(platform.AngularVelocity(), 0);
  platform.MoveRotation(80);  // a turn of -10°, not +350°
  platform.MovePosition({3, 5});
  Steps(1);
  EXPECT_NEAR(platform.Rotation(), 80, 1e-3f);
  EXPECT_NEAR(platform.Position().y, 5, 1e-4f);

  // Farther than Box2D moves a body in one step: put there instead of falling short.
  platform.MovePosition({40, 5});
  platform.MoveRotation(-100);
  Steps(1);
  EXPECT_NEAR(platform.Position().x, 40, 1e-4f);
  EXPECT_NEAR(platform.Rotation(), -100, 1e-3f);
  EXPECT_EQ(platform.Velocity().x, 0);
}

TEST_F(KinematicTest, DynamicAndStaticBodiesAreTeleported) {
  Rigidbody2D& dynamic = Body("Dynamic", {0, 0});
  dynamic.SetVelocity({3, 0});
  Rigidbody2D& fixed = Body("Static", {0, 10});
  fixed.SetBodyType(RigidbodyType2D::Static);
  Steps(1);
  dynamic.MovePosition({10, 5});
  dynamic.MoveRotation(30);
  fixed.MovePosition({-4, 10});
  EXPECT_EQ(dynamic.GetTransform().Position().x, 10) << "its Transform is set at once";
  Steps(1);
  // Put there before the step, then one ordinary step: the velocity is its own.
  EXPECT_NEAR(dynamic.Position().x, 10 + 3 * kStep, 1e-4f);
  EXPECT_NEAR(dynamic.Position().y, 5, 1e-5f);
  EXPECT_NEAR(dynamic.Rotation(), 30, 1e-3f);
  EXPECT_NEAR(dynamic.Velocity().x, 3, 1e-5f);
  EXPECT_EQ(fixed.Position().x, -4);
}

// A kinematic child that slides without turning is written back through its parents each step: when
// a parent turns under it, or it moves under another parent, its local rotation is solved anew.
TEST_F(KinematicTest, ASlidingChildKeepsItsWorldTurnWhenItsParentsChange) {
  GameObject& holder = Make("Holder", {0, 0});
  GameObject& other = Make("Other", {2, 0});
  other.GetTransform().SetRotation(Quat::FromZ(45));
  GameObject& slider = Make("Slider", {1, 0}, &holder.GetTransform());
  slider.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
  slider.AddComponent<BoxCollider2D>();
  Transform& t = slider.GetTransform();
  auto slide = [&](float dx) {
    const Vec3 to = t.Position() + Vec3{dx, 0, 0};
    t.SetPosition(to);
    Steps(1);
    EXPECT_NEAR(t.Position().x, to.x, 1e-4f);
    EXPECT_NEAR(t.Position().y, to.y, 1e-4f);
  };
  slide(0.1f);
  slide(0.1f);
  EXPECT_NEAR(t.Rotation().ZDegrees(), 0, 1e-3f);

  // The parent turns a quarter, the child turns back by as much: its world turn stays 0.
  holder.GetTransform().SetRotation(Quat::FromZ(90));
  t.SetLocalRotation(Quat::FromZ(-90));
  slide(0.1f);
  EXPECT_NEAR(t.Rotation().ZDegrees(), 0, 1e-3f);
  EXPECT_NEAR(t.LocalRotation().ZDegrees(), -90, 1e-3f);

  t.SetParent(&other.GetTransform());
  slide(0.1f);
  EXPECT_NEAR(t.Rotation().ZDegrees(), 0, 1e-3f);
  EXPECT_NEAR(t.LocalRotation().ZDegrees(), -45, 1e-3f);
}
