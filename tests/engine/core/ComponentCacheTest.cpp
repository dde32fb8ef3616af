// A kept lookup answers as GetComponent does while components come and go, objects change and an
// object is freed and another made in its place.
#include <gtest/gtest.h>

#include "engine/core/ComponentCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
class Part : public Component {};
class Wheel final : public Part {};
// Of another size than a Wheel, so neither takes the other's freed memory.
class Sail final : public Part {
 public:
  double cloth[8] = {};
};
}  // namespace

TEST(ComponentCacheTest, FollowsAddsQueuedAndAppliedDestroysAndAnotherObject) {
  World world;
  GameObject& boat = world.CreateObject("Boat");
  GameObject& cart = world.CreateObject("Cart");
  ComponentCache<Part> cache;
  EXPECT_EQ(cache.Of(nullptr), nullptr);
  EXPECT_EQ(cache.Of(&boat), nullptr);

  Part& sail = boat.AddComponent<Sail>();
  EXPECT_EQ(cache.Of(&boat), &sail) << "added after a lookup that found none";
  Part& wheel = boat.AddComponent<Wheel>();
  EXPECT_EQ(cache.Of(&boat), &sail) << "the first one still";

  world.Destroy(sail);
  EXPECT_EQ(cache.Of(&boat), &wheel) << "queued for destruction: GetComponent passes over it";
  world.RunFrame(0.02f);
  EXPECT_EQ(cache.Of(&boat), &wheel);

  EXPECT_EQ(cache.Of(&cart), nullptr) << "another object";
  Part& cartWheel = cart.AddComponent<Wheel>();
  EXPECT_EQ(cache.Of(&cart), &cartWheel);
  EXPECT_EQ(cache.Of(&boat), &wheel);

  world.Destroy(wheel);
  world.RunFrame(0.02f);
  EXPECT_EQ(cache.Of(&boat), nullptr);
}

TEST(ComponentCacheTest, AnObjectMadeWhereAFreedOneWasIsLookedUpAfresh) {
  World world;
  ComponentCache<Part> cache;
  GameObject* old = &world.CreateObject("Old");
  Part* found = &old->AddComponent<Wheel>();
  // Objects of one size often reuse a freed one's memory; whether or not this one does, the
  // answer must be the new object's, though its components changed as often as the old one's.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(cache.Of(old), found);
    world.DestroyImmediate(*old);
    old = &world.CreateObject("New");
    found = i % 2 == 0 ? static_cast<Part*>(&old->AddComponent<Sail>()) : &old->AddComponent<Wheel>();
    EXPECT_EQ(cache.Of(old), found) << "object " << i;
  }
}
