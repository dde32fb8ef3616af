// A trigger hook that asks to destroy its own object at once (refused: it goes at the end of the
// frame): the rest of that object hears nothing.
#include <gtest/gtest.h>

#include <string>

#include "physics_test_support.h"

using namespace engine;
using physics_test::PhysicsTest;
using physics_test::TriggerProbe;

namespace {
// Comes after the probe, so the dispatch goes on past the hook that destroyed the zone.
class LaterListener final : public Component {
 protected:
  void OnTriggerEnter(Collider2D&) override { ADD_FAILURE() << "its object was destroyed"; }
};

class ReviewTriggerTest : public PhysicsTest {};
}  // namespace

TEST_F(ReviewTriggerTest, ZoneThatDestroysItselfAtOnceInItsEnter) {
  BoxCollider2D& zone = Zone("Mine", {0, 0}, {2, 2});
  GameObject& mine = zone.GetGameObject();
  Ref<GameObject> mineRef = mine;
  mine.AddComponent<LaterListener>();
  mine.GetComponent<TriggerProbe>()->onHeard = [this, &mine](const char* phase, Collider2D&) {
    if (std::string(phase) == "enter") world.DestroyImmediate(mine);
  };
  Rigidbody2D& visitor = Body("Visitor", {0, 0});
  Ref<Rigidbody2D> visitorRef = visitor;
  Steps(3);
  EXPECT_FALSE(mineRef);
  EXPECT_TRUE(visitorRef);
}
