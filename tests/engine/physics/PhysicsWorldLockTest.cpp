// The locked physics step: structural changes while Box2D steps are refused whole; trigger
// callbacks come after the step, so what they make is made at once and simulated from the next.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Log.h"
#include "PhysicsTestSupport.h"

namespace engine {
// Locks the world as a Box2D step does, to see what is refused then.
struct PhysicsTestAccess {
  // Sets just the flag and runs no Box2D step, so a test can make its calls from plain code at a
  // known moment.
  static void SetLocked(PhysicsWorld& physics, bool locked) { physics.locked_ = locked; }
};
}  // namespace engine

using namespace engine;
using physics_test::PhysicsTest;

namespace {
class LockTest : public PhysicsTest {};
}  // namespace

// Zone and visitor overlap from the start, so the first step already yields the enter phase that
// runs the lambda.
TEST_F(LockTest, BodyMadeInATriggerCallbackIsMadeAtOnceAfterTheStep) {
  BoxCollider2D& zone = Zone("Spawner", {0, 0}, {2, 2});
  Body("Visitor", {0, 0});
  Rigidbody2D* made = nullptr;
  bool lockedInCallback = true;
  int bodiesBefore = 0, bodiesAfter = 0;
  zone.GetGameObject().GetComponent<physics_test::TriggerProbe>()->onHeard = [&](const char* phase,
                                                                                 Collider2D&) {
    // The pointer doubles as a once-only guard: a second spawn would overwrite it and upset the
    // counts.
    if (std::string(phase) != "enter" || made) return;
    lockedInCallback = physics.IsLocked();
    bodiesBefore = physics.BodyCount();
    // Well outside the zone, which spans -1 to 1, so the new body sets off no trigger of its own.
    GameObject& o = Make("Spawned", {10, 0});
    made = &o.AddComponent<Rigidbody2D>();
    made->SetGravityScale(0);
    o.AddComponent<BoxCollider2D>();
    made->SetVelocity({0, 5});
    // Counted before the callback returns; a deferred body would leave both counts equal.
    bodiesAfter = physics.BodyCount();
  };
  LogCapture log;
  Steps(1);
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(lockedInCallback);
  EXPECT_EQ(bodiesAfter, bodiesBefore + 1) << "made inside the callback, not deferred";
  EXPECT_TRUE(made->IsSimulated());
  // With its velocity of 5, a share in that step would have put it at 0.1.
  EXPECT_EQ(made->Position().y, 0) << "it did not take part in the step that was already done";
  Steps(1);
  EXPECT_NEAR(made->Position().y, 5 * 0.02f, 1e-5f) << "simulated from the next step";
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(LockTest, StructuralChangesWhileLockedAreRefusedWhole) {
  Rigidbody2D& body = Body("Body", {0, 0});
  GameObject& wall = Make("Wall", {5, 0});
  BoxCollider2D& wallBox = wall.AddComponent<BoxCollider2D>();
  const int bodies = physics.BodyCount();
  // The dynamic body, and the static one behind the wall's collider, which has no Rigidbody2D.
  ASSERT_EQ(bodies, 2);

  LogCapture log;
  PhysicsTestAccess::SetLocked(physics, true);
  GameObject& late = Make("Late", {0, 5});
  Rigidbody2D& lateBody = late.AddComponent<Rigidbody2D>();                       // makes a body
  BoxCollider2D& lateBox = Make("Loose", {0, -5}).AddComponent<BoxCollider2D>();  // a static body
  wallBox.SetEnabled(false);                                                      // removes shapes
  body.SetBodyType(RigidbodyType2D::Kinematic);                                   // changes a body
  // One call, two refusals below: the body's switch-off and the removal of its box's shapes.
  body.GetGameObject().SetActive(false);                                          // switches a body off
  // The checks run unlocked, so a change merely postponed until now could show up in them.
  PhysicsTestAccess::SetLocked(physics, false);

  for (const char* refused : {"\"Late\": cannot make its body", "\"Loose\": cannot make its shapes",
                              "\"Wall\": cannot remove its shapes", "\"Body\": cannot change its body type",
                              "\"Body\": cannot switch its body off", "\"Body\": cannot remove its shapes"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, refused)) << refused;
  // Late and Loose would have raised the count to 4.
  EXPECT_EQ(physics.BodyCount(), bodies) << "nothing made, nothing destroyed";
  EXPECT_FALSE(lateBody.IsSimulated());
  EXPECT_FALSE(lateBox.HasShape());
  EXPECT_TRUE(wallBox.HasShape()) << "its shapes stay rather than half go";
  EXPECT_EQ(body.BodyType(), RigidbodyType2D::Dynamic);
  // Its object is inactive by now, yet the refused switch-off leaves the body in the simulation.
  EXPECT_TRUE(body.IsSimulated());
}
