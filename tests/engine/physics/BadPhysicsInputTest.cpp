// Physics input Box2D cannot take: refused with an error line naming the object and the field,
// never a crash, and never a NaN that reaches a neighbour. A witness box rests on its own floor far
// from the bad object; it must stay finite and on its floor whatever the bad object was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/data/SceneLoader.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Log.h"
#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// A floor and a unit box resting on it (centre at y = 1), 100 m to the left of the bad object.
constexpr const char* kWitness = R"(
    {"name": "Witness Floor", "position": [-100, 0, 0], "components": [{"type": "BoxCollider2D", "size": [10, 1]}]},
    {"name": "Witness", "position": [-100, 1, 0], "components": [
      {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 1]}]},
    {"name": "Floor", "position": [100, 0, 0], "components": [{"type": "BoxCollider2D", "size": [10, 1]}]})";

// Shared set-up for tests that put one object with out-of-range numbers in the same world as the
// witness. Load builds the scene, the test then steps the physics, and ExpectWitnessResting looks
// the witness up by name, so it needs a Load before it.
class BadPhysicsInputTest : public PhysicsTest {
 protected:
  BadPhysicsInputTest() { RegisterPhysicsTypes(); }

  // badObject is pasted in as the last entries of the "objects" array, so it must carry no
  // trailing comma, but it may hold several objects separated by commas. The function returns void
  // because gtest's fatal assertions need that; a failed ASSERT_TRUE leaves Load itself, not the
  // calling test.
  void Load(const std::string& badObject) {
    std::vector<GameObject*> created;
    std::string error;
    const std::string text =
        std::string(R"({"version": 1, "objects": [)") + kWitness + ", " + badObject + "]}";
    ASSERT_TRUE(SceneLoader::BuildSceneFromText(text, "bad.json", created, error)) << error;
    world.WakeObjects(created);
  }

  // name merely labels the failure messages. The tolerances allow for a resting contact's small
  // settling, while a witness pushed off or dropped through its floor would miss y = 1 by far
  // more.
  void ExpectWitnessResting(const char* name) {
    const Rigidbody2D* witness = world.FindByPath("Witness")->GetComponent<Rigidbody2D>();
    const Vec2 p = witness->Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << name;
    EXPECT_NEAR(p.x, -100, 0.01f) << name;
    EXPECT_NEAR(p.y, 1, 0.02f) << name << ": the witness is on its floor";
  }
};

}  // namespace

// Every case must still load as a scene: a bad value costs the object its shape or falls back to a
// default, but the object and its components stay.
TEST_F(BadPhysicsInputTest, RefusedAtLoadNamingObjectAndField) {
  struct Case {
    const char* name;
    const char* components;  // of the object "Bad" at (100, 2)
    const char* scale;
    const char* expected;  // in the error line after `Type on "Bad": `
    bool shapeRefused;     // else the field falls back to its default and the shape is made
  };
  // Several cases pass the check on the field itself and fail later, once offset and scale are
  // applied. A radius of 1 is fine alone, but times a scale of 1e19 it exceeds 10000, so that
  // message speaks only of the upper limit. The values are finite floats whose arithmetic may not
  // be: 2e19 squared is 4e38, above the float maximum of about 3.4e38.
  const Case cases[] = {
      {"huge radius", R"({"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 2e19})", "[1, 1, 1]",
       "CircleCollider2D on \"Bad\": radius must be positive and at most 10000", true},
      {"huge density",
       R"({"type": "Rigidbody2D", "useAutoMass": true}, {"type": "BoxCollider2D", "density": 2e38})",
       "[1, 1, 1]", "BoxCollider2D on \"Bad\": density must be", true},
      {"huge box", R"({"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1e19, 1e19]})", "[1, 1, 1]",
       "BoxCollider2D on \"Bad\": size must be positive and at most 10000", true},
      {"huge polygon",
       R"({"type": "Rigidbody2D"}, {"type": "PolygonCollider2D", "pieces": [{"points": [[0, 0], [1e19, 0], [0, 1e19]]}]})",
       "[1, 1, 1]", "PolygonCollider2D on \"Bad\": points must lie within 10000 units", true},
      {"huge edge", R"({"type": "EdgeCollider2D", "points": [[-1e19, 0], [1e19, 0]]})", "[1, 1, 1]",
       "EdgeCollider2D on \"Bad\": points must lie within 10000 units", true},
      {"huge scale", R"({"type": "Rigidbody2D"}, {"type": "BoxCollider2D"})", "[1e30, 1e30, 1]",
       "BoxCollider2D on \"Bad\": points must lie within 10000 units of the body (after the offset and the "
       "object's scale)",
       true},
      {"huge circle scale", R"({"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 1})",
       "[1e19, 1, 1]", "CircleCollider2D on \"Bad\": radius must be at most 10000", true},
      {"huge offset", R"({"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "offset": [1e19, 0]})",
       "[1, 1, 1]", "BoxCollider2D on \"Bad\": points must lie within 10000 units", true},
      {"huge mass", R"({"type": "Rigidbody2D", "mass": 1e30}, {"type": "BoxCollider2D"})", "[1, 1, 1]",
       "Rigidbody2D on \"Bad\": mass must be positive, at least 1e-6 and at most 1e9 kg; using 1", false},
      {"huge gravity scale", R"({"type": "Rigidbody2D", "gravityScale": 1e30}, {"type": "BoxCollider2D"})",
       "[1, 1, 1]",
       "Rigidbody2D on \"Bad\": gravityScale must be finite and at most 1000 either way; using 1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so an earlier case's error cannot satisfy this one, and made before
    // Load because the refusals are logged while the scene is built and woken.
    LogCapture log;
    Load(std::string(R"({"name": "Bad", "position": [100, 2, 0], "scale": )") + c.scale +
         R"(, "components": [)" + c.components + "]}");
    Steps(100);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.expected)) << c.name;
    ExpectWitnessResting(c.name);
    GameObject* bad = world.FindByPath("Bad");
    ASSERT_NE(bad, nullptr);
    // Asking for the base class finds whichever collider the case used. The component exists even
    // when its shape was refused, so HasShape is what tells the two outcomes apart.
    auto* collider = bad->GetComponent<Collider2D>();
    EXPECT_EQ(collider->HasShape(), !c.shapeRefused) << c.name;
    // The edge case has no Rigidbody2D, so there is no body position to check.
    if (auto* rb = bad->GetComponent<Rigidbody2D>()) {
      const Vec2 p = rb->Position();
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.name;
    }
    // The next case loads objects with the same names, so these must be gone at once; otherwise
    // FindByPath could return this case's "Bad" or "Witness".
    for (GameObject* root : world.RootObjects()) world.DestroyImmediate(*root);
  }
}

// A setter that refuses a value keeps the one already held, unlike a load, which has no earlier
// value and uses the default.
TEST_F(BadPhysicsInputTest, SettersRefuseValuesBeyondTheLimits) {
  Load(R"({"name": "Bad", "position": [100, 2, 0], "components": [
    {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5}]})");
  GameObject& bad = *world.FindByPath("Bad");
  auto& rb = *bad.GetComponent<Rigidbody2D>();
  auto& circle = *bad.GetComponent<CircleCollider2D>();
  LogCapture log;
  circle.SetRadius(2e19f);
  circle.SetDensity(2e38f);
  // The two mass calls miss the allowed range at opposite ends, 1e-6 to 1e9 kg.
  rb.SetMass(1e30f);
  rb.SetMass(1e-30f);
  rb.SetGravityScale(-1e30f);
  physics.SetGravity({0, -1e30f});
  // Six refused calls, one error apiece: radius, density, mass twice, gravity scale and world
  // gravity.
  EXPECT_EQ(log.Count(LogLevel::Error), 6u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "CircleCollider2D on \"Bad\": radius"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "CircleCollider2D on \"Bad\": density"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Rigidbody2D on \"Bad\": mass"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Rigidbody2D on \"Bad\": gravityScale"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Physics gravity"));
  EXPECT_EQ(circle.Radius(), 0.5f);
  EXPECT_EQ(circle.Density(), 1);
  EXPECT_EQ(rb.Mass(), 1);
  EXPECT_EQ(rb.GravityScale(), 1);
  EXPECT_EQ(physics.Gravity(), (Vec2{0, -10}));
  Steps(100);
  ExpectWitnessResting("setters");
  // The floor's top is at 0.5 and the circle's radius is still 0.5, so its centre rests at 1.
  // Having started at y = 2, it also shows that gravity still acts on it.
  EXPECT_NEAR(rb.Position().y, 0.5f + 0.5f, 0.02f) << "the bad body itself rests on its floor as it was";
}

// Forces, torques and velocities so large that Box2D's sums would overflow are refused before they
// reach it: the lightest box allowed stays as it was, and a box 20 m away still lands on the floor
// they share (once the pushed body overflowed, Box2D's broad phase lost the neighbour's contacts).
TEST_F(BadPhysicsInputTest, HugeForcesAndVelocitiesAreRefusedAndLeaveTheNeighbourAlone) {
  // The long floor spans x = 70 to 130 with its top at -19.5, so a unit box rests on it at y =
  // -19. Pushed starts there, while Neighbour starts 3 m higher and has to land during the test.
  // The fixture's own "Floor" covers x = 95 to 105, clear of both.
  Load(
      R"({"name": "Long Floor", "position": [100, -20, 0], "components": [{"type": "BoxCollider2D", "size": [60, 1]}]},
    {"name": "Pushed", "position": [90, -19, 0], "components": [{"type": "Rigidbody2D", "mass": 1e-6}, {"type": "BoxCollider2D", "size": [1, 1]}]},
    {"name": "Neighbour", "position": [110, -16, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 1]}]})");
  Steps(10);
  auto& pushed = *world.FindByPath("Pushed")->GetComponent<Rigidbody2D>();
  const auto& neighbour = *world.FindByPath("Neighbour")->GetComponent<Rigidbody2D>();
  // Taken after ten steps, so that any settling on the floor is not counted as movement caused by
  // the calls below.
  const Vec2 before = pushed.Position();
  LogCapture log;
  for (int i = 0; i < 200; ++i) {
    pushed.AddForce({3e38f, -3e38f});
    // The point is half a metre from the centre, well within reach, so the force is what gets
    // refused here.
    pushed.AddForceAtPosition({0, -3e38f}, pushed.Position() + Vec2{0.5f, 0});
    pushed.AddTorque(3e38f);
    Steps(1);
  }
  pushed.SetVelocity({0, -3e38f});
  pushed.SetAngularVelocity(3e38f);
  // The reverse of the call in the loop: 1e12 N is exactly the largest force allowed, so the
  // refusal comes from the distant point.
  pushed.AddForceAtPosition({0, 1e12f}, {3e30f, 0});
  Steps(30);
  // Three calls in each of 200 rounds plus the three after them make 603. An exact count shows
  // that repeated refusals are logged every time and that the steps add no errors of their own.
  EXPECT_EQ(log.Count(LogLevel::Error), 3u * 200u + 3u) << "each refused call, and nothing else";
  const std::string on = "Rigidbody2D on \"Pushed\": ";
  EXPECT_TRUE(log.Contains(LogLevel::Error, on + "force must be finite and at most 1e12 N on each axis"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, on + "torque must be finite and at most 1e12 N m"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, on + "velocity must be finite and at most 1e5 m/s"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, on + "angular velocity must be finite and at most 1e7 degrees/s"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, on + "the force's point must lie within 10000 units of the body"));
  EXPECT_NEAR(pushed.Position().x, before.x, 0.01f);
  EXPECT_NEAR(pushed.Position().y, before.y, 0.02f);
  // The Transform is read as well as the body, so a bad number there would show even if the body's
  // position were finite.
  const Vec3 pose = pushed.GetTransform().Position();
  EXPECT_TRUE(std::isfinite(pose.x) && std::isfinite(pose.y));
  EXPECT_NEAR(neighbour.Position().x, 110, 0.01f);
  EXPECT_NEAR(neighbour.Position().y, -19, 0.02f) << "the neighbour is on the floor";
  ExpectWitnessResting("huge forces");
}
