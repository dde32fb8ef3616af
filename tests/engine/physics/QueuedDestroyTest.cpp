// What is queued for destruction leaves the simulation at once, not at the end of the frame: a
// slow frame runs several physics steps, and in none of them may a shape that is going push or
// stop what stays. (A craft swapped for another in a zone was shoved by the one it replaced on a
// machine that ran 20 frames a second.)
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Log.h"
#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Each thing that goes overlaps the probe (a unit box at the origin) by half its width.
enum class Going { Body, ColliderOfItsOwn, ChildColliderOnABodyThatStays, ParentOfABody };

struct QueuedCase {
  const char* name;
  Going going;
};

class QueuedDestroyTest : public PhysicsTest, public testing::WithParamInterface<QueuedCase> {
 protected:
  // Makes what will go and returns the object to destroy.
  GameObject& MakeGoing(Going going) {
    switch (going) {
      case Going::Body:
        return Body("Going", {0.5f, 0}).GetGameObject();
      case Going::ColliderOfItsOwn: {
        GameObject& o = Make("Going", {0.5f, 0});
        o.AddComponent<BoxCollider2D>();
        return o;
      }
      case Going::ChildColliderOnABodyThatStays: {
        GameObject& holder = Make("Holder", {10, 0});
        holder.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
        holder.AddComponent<BoxCollider2D>();
        GameObject& child = Make("Going", {0.5f, 0}, &holder.GetTransform());
        child.AddComponent<BoxCollider2D>();
        return child;
      }
      case Going::ParentOfABody: {
        GameObject& parent = Make("Going", {20, 0});
        GameObject& child = Make("Child", {0.5f, 0}, &parent.GetTransform());
        child.AddComponent<Rigidbody2D>().SetGravityScale(0);
        child.AddComponent<BoxCollider2D>();
        return parent;
      }
    }
    return Make("Unreachable", {100, 100});
  }
};

INSTANTIATE_TEST_SUITE_P(
    Things, QueuedDestroyTest,
    testing::Values(QueuedCase{"Body", Going::Body}, QueuedCase{"ColliderOfItsOwn", Going::ColliderOfItsOwn},
                    QueuedCase{"ChildColliderOnABodyThatStays", Going::ChildColliderOnABodyThatStays},
                    QueuedCase{"ParentOfABody", Going::ParentOfABody}),
    [](const testing::TestParamInfo<QueuedCase>& param) { return std::string(param.param.name); });

TEST_P(QueuedDestroyTest, NothingQueuedForDestructionPushesInTheStepsLeftInTheFrame) {
  LogCapture log;
  Rigidbody2D& probe = Body("Probe", {0, 0});
  GameObject& going = MakeGoing(GetParam().going);
  const Handle goingHandle = going.GetHandle();

  // One frame three fixed steps long, the destroy queued before its first.
  Destroy(going);
  const uint64_t before = physics.StepCount();
  world.RunFrame(3 * Time::FixedDeltaTime());
  ASSERT_EQ(physics.StepCount(), before + 3);
  EXPECT_EQ(probe.Position().x, 0.0f) << "pushed by what was going";
  EXPECT_EQ(probe.Velocity().x, 0.0f);
  EXPECT_EQ(Object::Resolve(goingHandle), nullptr) << "freed at the end of the frame";
  if (GetParam().going == Going::ChildColliderOnABodyThatStays) {
    EXPECT_TRUE(world.FindByPath("Holder")->GetComponent<Rigidbody2D>()->IsSimulated());
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The same swap a zone makes of its visitor: queued in a trigger callback of the frame's first
// step, the old body meets nothing in its second and third, so the new one in its place keeps
// still; and the zone hears the old one's exit once.
class QueuedDestroyInAStepTest : public PhysicsTest {};

TEST_F(QueuedDestroyInAStepTest, ABodySwappedInATriggerCallbackLeavesItsReplacementAlone) {
  BoxCollider2D& zone = Zone("Swapper", {0, 0}, {4, 4});
  Body("Old", {0, 0});
  Rigidbody2D* replacement = nullptr;
  int oldExits = 0;
  zone.GetGameObject().GetComponent<physics_test::TriggerProbe>()->onHeard = [&](const char* phase,
                                                                                 Collider2D& other) {
    const std::string what = phase;
    if (other.GetGameObject().Name() == "Old" && what == "exit") ++oldExits;
    if (other.GetGameObject().Name() != "Old" || what != "enter") return;
    Destroy(other.GetGameObject());
    GameObject& o = Make("New", {0, 0});
    replacement = &o.AddComponent<Rigidbody2D>();
    replacement->SetGravityScale(0);
    o.AddComponent<BoxCollider2D>();
  };
  world.RunFrame(3 * Time::FixedDeltaTime());
  ASSERT_NE(replacement, nullptr);
  EXPECT_EQ(replacement->Position().x, 0.0f);
  EXPECT_EQ(replacement->Position().y, 0.0f);
  EXPECT_EQ(replacement->Velocity().x, 0.0f);
  EXPECT_EQ(replacement->Velocity().y, 0.0f);
  EXPECT_EQ(replacement->AngularVelocity(), 0.0f);
  EXPECT_EQ(oldExits, 1);
}

}  // namespace
