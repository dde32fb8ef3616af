// A seeded run of a physics scene for a fixed number of frames ends in the same state every time:
// the base for recorded-input replays.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Random.h"

using namespace engine;

namespace {
// FNV-1a over the bits of every body's pose and velocity.
uint64_t Mix(uint64_t h, float f) {
  uint32_t bits = std::bit_cast<uint32_t>(f);
  for (int i = 0; i < 4; ++i) {
    h ^= (bits >> (8 * i)) & 0xFFu;
    h *= 0x100000001B3ull;
  }
  return h;
}

uint64_t RunSeeded(uint32_t seed, int frames) {
  World world;
  world.AddSubsystem(std::make_unique<PhysicsWorld>(Vec2{0, -9.81f}));
  Random::InitState(seed);
  GameObject& floor = world.CreateObject("Floor");
  floor.AddComponent<BoxCollider2D>().SetSize({40, 1});
  std::vector<Rigidbody2D*> bodies;
  for (int i = 0; i < 24; ++i) {
    GameObject& o = world.CreateObject("Body");
    o.GetTransform().SetPosition({Random::Range(-10.0f, 10.0f), Random::Range(2.0f, 20.0f), 0});
    o.GetTransform().SetRotation(Quat::FromZ(Random::Range(0.0f, 360.0f)));
    if (i % 2 == 0) {
      o.AddComponent<BoxCollider2D>().SetSize({Random::Range(0.3f, 1.5f), Random::Range(0.3f, 1.5f)});
    } else {
      o.AddComponent<CircleCollider2D>();
    }
    bodies.push_back(&o.AddComponent<Rigidbody2D>());
  }
  for (int f = 0; f < frames; ++f) {
    // Engine shots at seeded points, as the pilot would fire them.
    if (f % 7 == 0) {
      Rigidbody2D* b = bodies[static_cast<size_t>(Random::Range(0, static_cast<int>(bodies.size())))];
      const Vec3 p = b->GetTransform().Position();
      b->AddForceAtPosition({Random::Range(-200.0f, 200.0f), Random::Range(0.0f, 400.0f)},
                            {p.x + Random::Range(-0.3f, 0.3f), p.y + Random::Range(-0.3f, 0.3f)});
    }
    world.RunFrame(1.0f / 60.0f);
  }
  uint64_t h = 0xCBF29CE484222325ull;
  for (Rigidbody2D* b : bodies) {
    const Vec3 p = b->GetTransform().Position();
    h = Mix(Mix(Mix(h, p.x), p.y), b->GetTransform().Rotation().ZDegrees());
    h = Mix(Mix(Mix(h, b->Velocity().x), b->Velocity().y), b->AngularVelocity());
  }
  return h;
}
}  // namespace

TEST(Determinism, SameSeedSameFinalState) {
  const uint64_t first = RunSeeded(1234, 600);
  EXPECT_EQ(RunSeeded(1234, 600), first);
  EXPECT_NE(RunSeeded(4321, 600), first) << "the hash depends on the run, so equality above means something";
}
