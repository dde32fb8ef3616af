// Bodies: forces over one step, Box2D damping, code moves, units, and refusal of values that are
// not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/data/ProjectSettings.h"
#include "engine/math/MathFunctions.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/platform/Log.h"
#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

constexpr float kStep = 0.02f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Pushes its body once, in the fixed step, the way an engine shot does.
class Pusher final : public Component {
 public:
  Vec2 force{}, point{};
  bool atPoint = false;
  int shots = 1;

 protected:
  void FixedUpdate() override {
    if (shots-- <= 0) return;
    auto* rb = GetComponent<Rigidbody2D>();
    if (atPoint) {
      rb->AddForceAtPosition(force, point);
    } else {
      rb->AddForce(force);
    }
  }
};

class RigidbodyTest : public PhysicsTest {};

}  // namespace

TEST_F(RigidbodyTest, ForceOverOneStepChangesVelocityByForceTimesStepOverMassAndSpinsOffCentre) {
  // A 1 × 1 box of mass 2 has inertia m(w² + h²)/12 = 1/3 about its centre.
  struct Case {
    const char* name;
    Vec2 bodyAt;
    Vec2 force;
    Vec2 point;
    bool atPoint;
    Vec2 dv;
    float dwDegrees;
  };
  const float torqueSpin = kStep * (0.5f * 10.0f) / (1.0f / 3.0f) * kRad2Deg;  // 0.3 rad/s
  const Case cases[] = {
      {"centre", {0, 0}, {0, 10}, {}, false, {0, 0.1f}, 0},
      {"at the centre point", {0, 0}, {0, 10}, {0, 0}, true, {0, 0.1f}, 0},
      {"half a unit right", {0, 0}, {0, 10}, {0.5f, 0}, true, {0, 0.1f}, torqueSpin},
      {"half a unit left", {0, 0}, {0, 10}, {-0.5f, 0}, true, {0, 0.1f}, -torqueSpin},
      {"sideways below", {3, 4}, {10, 0}, {3, 3.5f}, true, {0.1f, 0}, torqueSpin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody2D& rb = Body(c.name, c.bodyAt);
    rb.SetMass(2);
    rb.SetLinearDrag(0);
    auto& pusher = rb.GetGameObject().AddComponent<Pusher>();
    pusher.force = c.force;
    pusher.point = c.point;
    pusher.atPoint = c.atPoint;
    Steps(1);
    EXPECT_NEAR(rb.Velocity().x, c.dv.x, 1e-6f);
    EXPECT_NEAR(rb.Velocity().y, c.dv.y, 1e-6f);
    EXPECT_NEAR(rb.AngularVelocity(), c.dwDegrees, 1e-4f);
    // The force acts for that one step only.
    Steps(1);
    EXPECT_NEAR(rb.Velocity().y, c.dv.y, 1e-6f);
    world.DestroyImmediate(rb.GetGameObject());
  }
}

TEST_F(RigidbodyTest, ForcePointIsMeasuredFromWhereCodeJustPutTheBody) {
  Rigidbody2D& rb = Body("Craft", {0, 0});
  Steps(1);
  rb.GetTransform().SetPosition({10, 0, 0});
  // Half a unit right of the new place: the same spin as at the origin, not 10.5 units' worth.
  rb.AddForceAtPosition({0, 10}, {10.5f, 0});
  Steps(1);
  EXPECT_NEAR(rb.AngularVelocity(), kStep * 5.0f * 6.0f * kRad2Deg, 1e-3f);  // unit mass: I = 1/6
  EXPECT_NEAR(rb.Position().x, 10, 1e-5f);
}

TEST_F(RigidbodyTest, DragFollowsBox2DDamping) {
  struct Case {
    float linearDrag, angularDrag;
    int steps;
  };
  const Case cases[] = {{0, 0, 10}, {0.5f, 0, 1}, {0.5f, 2, 25}, {5, 0.05f, 60}, {0, 10, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.linearDrag << " angular " << c.angularDrag);
    Rigidbody2D& rb = Body("Slider", {0, 0});
    rb.SetLinearDrag(c.linearDrag);
    rb.SetAngularDrag(c.angularDrag);
    rb.SetVelocity({8, -4});
    rb.SetAngularVelocity(90);
    Steps(c.steps);
    // Box2D: v <- v / (1 + h·drag) after each step's forces.
    const double lin = std::pow(1.0 + kStep * c.linearDrag, -c.steps);
    const double ang = std::pow(1.0 + kStep * c.angularDrag, -c.steps);
    EXPECT_NEAR(rb.Velocity().x, 8 * lin, 1e-4);
    EXPECT_NEAR(rb.Velocity().y, -4 * lin, 1e-4);
    EXPECT_NEAR(rb.AngularVelocity(), 90 * ang, 1e-3);
    world.DestroyImmediate(rb.GetGameObject());
  }
}

TEST_F(RigidbodyTest, PoseWritesBackAndAngularVelocityIsInDegreesPerSecond) {
  Rigidbody2D& rb = Body("Spinner", {1, 2});
  rb.GetTransform().SetLocalPosition({1, 2, 7});
  rb.SetVelocity({1, 0});
  rb.SetAngularVelocity(90);
  Steps(50);  // one second
  const Vec3 p = rb.GetTransform().Position();
  EXPECT_NEAR(p.x, 2, 1e-4f);
  EXPECT_NEAR(p.y, 2, 1e-4f);
  EXPECT_EQ(p.z, 7) << "depth is the game's, not the physics'";
  EXPECT_NEAR(rb.GetTransform().Rotation().ZDegrees(), 90, 1e-3f);
  EXPECT_NEAR(rb.Rotation(), 90, 1e-3f);
}

TEST_F(RigidbodyTest, TransformSetByCodeMovesTheBodyBeforeTheNextStep) {
  Rigidbody2D& rb = Body("Falling", {0, 0}, 1);
  Steps(5);
  const Vec2 velocity = rb.Velocity();
  ASSERT_LT(velocity.y, 0);
  rb.GetTransform().SetPositionAndRotation({20, 30, 0}, Quat::FromZ(45));
  Steps(1);
  // Teleported, then one ordinary step from there: the velocity is kept.
  EXPECT_NEAR(rb.Position().x, 20, 1e-4f);
  EXPECT_NEAR(rb.Position().y, 30 + (velocity.y - 10 * kStep) * kStep, 1e-4f);
  EXPECT_NEAR(rb.Rotation(), 45, 1e-3f);
  EXPECT_NEAR(rb.Velocity().y, velocity.y - 10 * kStep, 1e-4f);

  // A collider without a body follows its object too: move a floor under the body and it lands.
  GameObject& floor = Make("Floor", {100, 0});
  floor.AddComponent<BoxCollider2D>().SetSize({10, 1});
  Steps(1);
  floor.GetTransform().SetPosition({20, 25, 0});
  rb.GetTransform().SetRotation(Quat::Identity());
  Steps(150);
  EXPECT_NEAR(rb.Position().y, 26, 0.05f) << "resting on the moved floor";
  EXPECT_NEAR(rb.Velocity().y, 0, 1e-3f);
}

TEST_F(RigidbodyTest, ScaleAppliesToShapes) {
  GameObject& floor = Make("Floor", {0, 0});
  floor.AddComponent<EdgeCollider2D>().SetPoints({{-20, 0}, {20, 0}});
  struct Case {
    const char* name;
    Vec3 scale;
    bool circle;
    float restY;
  };
  const Case cases[] = {
      {"box scaled 2", {2, 2, 1}, false, 1},
      {"box scaled tall", {1, 3, 1}, false, 1.5f},
      {"circle: larger of x and y", {2, 3, 1}, true, 1.5f},
  };
  float x = -15;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = Make(c.name, {x, 4});
    x += 10;
    o.GetTransform().SetLocalScale(c.scale);
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetFixedRotation(true);
    if (c.circle) {
      o.AddComponent<CircleCollider2D>();  // radius 0.5
    } else {
      o.AddComponent<BoxCollider2D>();
    }
    Steps(200);
    EXPECT_NEAR(rb.Position().y, c.restY, 0.03f);
  }
}

// The step does not look at a body's own colliders; the body's check of its Transform has to
// catch a scale set on it later, also when a call that reads the pose came first.
TEST_F(RigidbodyTest, ABodysOwnColliderFollowsAScaleSetAtRunTime) {
  GameObject& floor = Make("Floor", {0, 0});
  floor.AddComponent<EdgeCollider2D>().SetPoints({{-30, 0}, {30, 0}});
  struct Case {
    const char* name;
    bool scaleParent;
    bool readPoseFirst;  // AddForceAtPosition syncs the body to its Transform at once
  };
  const Case cases[] = {
      {"its own scale", false, false},
      {"its own scale, then a force at a point", false, true},
      {"its parent's scale", true, false},
  };
  float x = -20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& holder = Make("Holder", {x, 0});
    x += 10;
    GameObject& o = Make(c.name, {x - 10, 0.5f}, &holder.GetTransform());
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetFixedRotation(true);
    o.AddComponent<BoxCollider2D>();
    Steps(30);
    ASSERT_NEAR(rb.Position().y, 0.5f, 0.03f);
    (c.scaleParent ? holder : o).GetTransform().SetLocalScale({2, 2, 1});
    if (c.readPoseFirst) rb.AddForceAtPosition({0, 0}, rb.Position());
    Steps(100);
    EXPECT_NEAR(rb.Position().y, 1, 0.03f) << "rests on a box twice as tall";
  }
}

TEST_F(RigidbodyTest, EdgeChainsCollideFromBothSides) {
  GameObject& line = Make("Line", {0, 0});
  line.AddComponent<EdgeCollider2D>().SetPoints({{-5, 0}, {0, 0}, {5, 0}});
  Rigidbody2D& above = Body("Above", {-1, 3}, 1);
  Rigidbody2D& below = Body("Below", {1, -3}, -1);  // falls upwards
  Steps(150);
  EXPECT_NEAR(above.Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(below.Position().y, -0.5f, 0.03f);
}

TEST_F(RigidbodyTest, MassSpreadsOverShapesAndCentreOfMassFollowsChildColliders) {
  // A body whose only collider sits one unit right on a child: the centre of mass is there, so a
  // push at the object's origin spins it.
  GameObject& root = Make("Root", {0, 0});
  auto& rb = root.AddComponent<Rigidbody2D>();
  rb.SetGravityScale(0);
  rb.SetMass(3);
  GameObject& arm = Make("Arm", {0, 0}, &root.GetTransform());
  arm.GetTransform().SetLocalPosition({1, 0, 0});
  arm.AddComponent<BoxCollider2D>();
  EXPECT_NEAR(rb.WorldCenterOfMass().x, 1, 1e-5f);
  EXPECT_EQ(rb.Mass(), 3);
  rb.AddForceAtPosition({0, 30}, {0, 0});
  Steps(1);
  EXPECT_NEAR(rb.Velocity().y, 30 * kStep / 3, 1e-5f);
  EXPECT_LT(rb.AngularVelocity(), 0) << "pushed up left of its centre: turns clockwise";

  // Auto mass reads the densities instead.
  rb.SetUseAutoMass(true);
  arm.GetComponent<BoxCollider2D>()->SetDensity(4);
  EXPECT_NEAR(rb.Mass(), 4, 1e-5f);
}

TEST_F(RigidbodyTest, ValuesThatAreNotFiniteNeverReachBox2D) {
  GameObject& floor = Make("Floor", {0, -1});
  floor.AddComponent<BoxCollider2D>().SetSize({40, 1});
  Rigidbody2D& craft = Body("Craft", {0, 1}, 1);
  Rigidbody2D& crate = Body("Crate", {0.3f, 2.2f}, 1);
  auto& ball = crate.GetGameObject().AddComponent<CircleCollider2D>();
  Steps(20);
  const Vec2 craftBefore = craft.Position();

  LogCapture log;
  craft.AddForce({kNaN, 0});
  craft.AddForceAtPosition({0, 10}, {kInf, 0});
  craft.AddForceAtPosition({kNaN, kNaN}, {0, 0});
  craft.AddTorque(kInf);
  craft.SetVelocity({0, kNaN});
  craft.SetAngularVelocity(kNaN);
  craft.SetMass(kNaN);
  craft.SetMass(-1);
  craft.SetLinearDrag(kInf);
  craft.SetGravityScale(kNaN);
  ball.SetRadius(kNaN);
  crate.GetGameObject().GetComponent<BoxCollider2D>()->SetSize({kInf, 1});
  crate.GetGameObject().GetComponent<BoxCollider2D>()->SetOffset({0, kNaN});
  EXPECT_EQ(log.Count(LogLevel::Error), 13u);
  EXPECT_EQ(craft.Mass(), 1);
  EXPECT_EQ(ball.Radius(), 0.5f);
  EXPECT_TRUE(ball.HasShape());

  // A pose set to NaN by code is refused when the step would take it over, and the object is put
  // back where its body is.
  craft.GetTransform().SetPosition({kNaN, 0, 0});
  Steps(1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not finite; the body stays where it was"));
  EXPECT_NEAR(craft.Position().x, craftBefore.x, 1e-3f);
  EXPECT_NEAR(craft.GetTransform().Position().x, craftBefore.x, 1e-3f);

  for (int i = 0; i < 300; ++i) {
    craft.AddForceAtPosition({kNaN, 1}, craft.Position());
    Steps(1);
  }
  for (Rigidbody2D* rb : {&craft, &crate}) {
    const Vec3 p = rb->GetTransform().Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << rb->GetGameObject().Name();
    EXPECT_TRUE(std::isfinite(rb->Velocity().x) && std::isfinite(rb->Velocity().y));
    EXPECT_TRUE(std::isfinite(rb->AngularVelocity()));
    EXPECT_TRUE(std::isfinite(rb->Rotation()));
  }
  EXPECT_NEAR(craft.Position().y, 0.0f, 0.05f) << "still resting on the floor";
}

TEST_F(RigidbodyTest, BodyIsSimulatedOnlyWhileEnabledAndActive) {
  Rigidbody2D& rb = Body("Mover", {0, 0});
  rb.SetVelocity({1, 0});
  Steps(10);
  const float x = rb.Position().x;
  rb.GetGameObject().SetActive(false);
  EXPECT_FALSE(rb.IsSimulated());
  Steps(10);
  EXPECT_EQ(rb.GetTransform().Position().x, x);
  // Moved while out of the simulation: it comes back where the object is, velocity kept.
  rb.GetTransform().SetPosition({-5, 0, 0});
  rb.GetGameObject().SetActive(true);
  Steps(10);
  EXPECT_NEAR(rb.Position().x, -5 + 10 * kStep, 1e-4f);
  rb.SetEnabled(false);
  Steps(5);
  EXPECT_NEAR(rb.Position().x, -5 + 10 * kStep, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicAndStaticBodiesIgnoreForcesAndGravity) {
  Rigidbody2D& kinematic = Body("Platform", {0, 0}, 1);
  kinematic.SetBodyType(RigidbodyType2D::Kinematic);
  kinematic.SetVelocity({2, 0});
  Rigidbody2D& fixed = Body("Post", {5, 0}, 1);
  fixed.SetBodyType(RigidbodyType2D::Static);
  kinematic.AddForce({0, 1000});
  fixed.AddForce({0, 1000});
  Steps(50);
  EXPECT_NEAR(kinematic.Position().x, 2, 1e-4f);
  EXPECT_NEAR(kinematic.Position().y, 0, 1e-6f);
  EXPECT_EQ(fixed.Position().y, 0);
}

TEST_F(RigidbodyTest, GravityComesFromTheProjectSettings) {
  ProjectSettings settings;
  settings.gravity = {1, -3};
  ProjectSettings::SetCurrent(settings);
  PhysicsWorld fromSettings;
  EXPECT_EQ(fromSettings.Gravity(), (Vec2{1, -3}));
  LogCapture log;
  fromSettings.SetGravity({kNaN, 0});
  EXPECT_EQ(fromSettings.Gravity(), (Vec2{1, -3}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(RigidbodyTest, ABodyFallingAsleepWritesItsLastPoseAndIsThenLeftAlone) {
  GameObject& floor = Make("Floor", {0, -1});
  floor.AddComponent<BoxCollider2D>().SetSize({20, 1});
  Rigidbody2D& rb = Body("Crate", {0, 1}, 1);
  rb.GetTransform().SetRotation(Quat::FromZ(20));  // lands on a corner and tips over
  int steps = 0;
  while (!rb.IsSleeping() && steps < 1000) {
    Steps(1);
    ++steps;
  }
  ASSERT_TRUE(rb.IsSleeping());
  // The step it fell asleep in still moved it a little: that pose is the Transform's.
  const Transform& t = rb.GetTransform();
  EXPECT_EQ(t.Position().XY(), rb.Position());
  EXPECT_NEAR(t.Rotation().ZDegrees(), rb.Rotation(), 1e-4f);
  const uint64_t version = t.PoseVersion();
  Steps(20);
  EXPECT_TRUE(rb.IsSleeping());
  EXPECT_EQ(t.PoseVersion(), version) << "a sleeper's Transform is not rewritten";
}
