#pragma once
// A World with a PhysicsWorld, objects made in code, and a probe that records trigger phases.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/SceneFileSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {

using namespace engine;

struct Heard {
  std::string listener;  // the object whose component heard it
  std::string phase;     // "enter", "stay", "exit"
  std::string other;     // the other collider's object
  uint64_t step;
  bool operator==(const Heard&) const = default;
};

inline std::vector<Heard>& Journal() {
  static std::vector<Heard> journal;
  return journal;
}

// Writes every trigger phase its object hears into the journal, with the physics step.
class TriggerProbe final : public Component {
 public:
  std::function<void(const char* phase, Collider2D& other)> onHeard;

 protected:
  void OnTriggerEnter(Collider2D& other) override { Note("enter", other); }
  void OnTriggerStay(Collider2D& other) override { Note("stay", other); }
  void OnTriggerExit(Collider2D& other) override { Note("exit", other); }

 private:
  void Note(const char* phase, Collider2D& other) {
    const PhysicsWorld* physics = PhysicsWorld::Find();
    Journal().push_back(
        {GetGameObject().Name(), phase, other.GetGameObject().Name(), physics ? physics->StepCount() : 0});
    if (onHeard) onHeard(phase, other);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  explicit PhysicsTest(Vec2 gravity = {0, -10})
      : physics(world.AddSubsystem(std::make_unique<PhysicsWorld>(gravity))) {
    Journal().clear();
    world.SetSceneSource(std::make_unique<SceneFileSource>());
  }

  GameObject& Make(const std::string& name, Vec2 position, Transform* parent = nullptr) {
    GameObject& o = world.CreateObject(name, parent);
    o.GetTransform().SetPosition({position.x, position.y, 0});
    return o;
  }
  // A static trigger box with a probe.
  BoxCollider2D& Zone(const std::string& name, Vec2 position, Vec2 size) {
    GameObject& o = Make(name, position);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    o.AddComponent<TriggerProbe>();
    return box;
  }
  // A dynamic unit box with a probe; gravity scale and drags off unless asked.
  Rigidbody2D& Body(const std::string& name, Vec2 position, float gravityScale = 0) {
    GameObject& o = Make(name, position);
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(gravityScale);
    rb.SetAngularDrag(0);
    o.AddComponent<BoxCollider2D>();
    o.AddComponent<TriggerProbe>();
    return rb;
  }
  // Frames of exactly one fixed step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::FixedDeltaTime());
  }
  static std::vector<Heard> HeardBy(const std::string& listener) {
    std::vector<Heard> out;
    for (const Heard& h : Journal())
      if (h.listener == listener) out.push_back(h);
    return out;
  }
  static std::vector<std::string> Phases(const std::string& listener) {
    std::vector<std::string> out;
    for (const Heard& h : HeardBy(listener)) out.push_back(h.phase);
    return out;
  }

  World world;
  PhysicsWorld& physics;
};

}  // namespace physics_test
