// The fixed step of a game-like world (231 bodies: 200 dynamic boxes and circles, 10 kinematic
// spinning bars, 20 sensor zones whose objects listen for triggers, one walled arena) against the
// same world built straight on Box2D: same fixtures in the same order, same masses, damping,
// friction, restitution and iterations, and a contact listener that records begin and end as the
// engine's does. The floor also does what the engine must do after each step and any game on
// Box2D would: it reads back the poses of the bodies that are awake and tells each zone of every
// visitor that came, left or stays. Both run in the same process, their steps interleaved, so a
// busy machine slows both alike; "ratio" is engine time per step over raw time per step.
//   moving: no gravity, bouncy walls, so every body stays awake and moving (target ratio <= 1.10)
//   asleep: gravity, the bodies settled until Box2D has put every one of both worlds to sleep,
//           20 zones overlapping sleepers (target ratio <= 1.5)
//   build/release/bench/bench_physics_step
// BM_CodeMoves: 2,000 static colliders (no bodies) and one step a frame, with none, 20 or all of
// them moved by code each frame, or their common parent moved: what following code moves costs
// as the scene and the moves grow (no floor: Box2D has no such thing).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 0.02f;
constexpr int kDynamic = 200;
constexpr int kKinematic = 10;
constexpr int kZones = 20;
constexpr float kArena = 60;  // half width of the walled arena
constexpr int kStepsPerRound = 25;

struct Layout {
  bool moving = true;
  [[nodiscard]] b2Vec2 Gravity() const { return moving ? b2Vec2{0, 0} : b2Vec2{0, -9.81f}; }
  [[nodiscard]] float Restitution() const { return moving ? 1.0f : 0.0f; }
  [[nodiscard]] float Friction() const { return moving ? 0.0f : 0.4f; }
  // Body i: position, velocity, whether a circle.
  [[nodiscard]] b2Vec2 DynamicAt(int i) const {
    const int col = i % 20, row = i / 20;
    return {-kArena + 6.0f + static_cast<float>(col) * 5.5f,
            2.0f + static_cast<float>(row) * (moving ? 5.0f : 1.2f)};
  }
  [[nodiscard]] b2Vec2 DynamicVelocity(int i) const {
    if (!moving) return {0, 0};
    return {std::cos(static_cast<float>(i)) * 6.0f, std::sin(static_cast<float>(i) * 1.7f) * 6.0f};
  }
  [[nodiscard]] static bool IsCircle(int i) { return i % 3 == 0; }
  [[nodiscard]] static b2Vec2 KinematicAt(int i) {
    return {-kArena + 10.0f + static_cast<float>(i) * 11.0f, 30};
  }
  [[nodiscard]] float KinematicSpin() const { return moving ? 1.5f : 0.0f; }  // radians per second
  [[nodiscard]] b2Vec2 ZoneAt(int i) const {
    return {-kArena + 3.0f + static_cast<float>(i) * 6.0f, moving ? 25.0f : 1.0f};
  }
};

// Records begin and end pairs, as the engine's contact recorder does.
class Recorder final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* c) override { Record(c, true); }
  void EndContact(b2Contact* c) override { Record(c, false); }
  std::vector<std::pair<b2Fixture*, b2Fixture*>> begins, ends;

 private:
  void Record(b2Contact* c, bool begin) {
    if (!c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor()) return;
    (begin ? begins : ends).emplace_back(c->GetFixtureA(), c->GetFixtureB());
  }
};

// What a game on Box2D alone keeps of a body for drawing: its pose.
struct Pose {
  float x = 0, y = 0, angle = 0;
};

// The floor: the world as Box2D alone builds it.
struct RawWorld {
  explicit RawWorld(const Layout& layout) : world(layout.Gravity()) {
    world.SetContactListener(&recorder);
    b2BodyDef wallsDef;
    b2Body* walls = world.CreateBody(&wallsDef);
    AddBox(*walls, {0, -0.5f}, {kArena, 0.5f}, layout, false);
    AddBox(*walls, {0, 2 * kArena + 0.5f}, {kArena, 0.5f}, layout, false);
    AddBox(*walls, {-kArena - 0.5f, kArena}, {0.5f, kArena}, layout, false);
    AddBox(*walls, {kArena + 0.5f, kArena}, {0.5f, kArena}, layout, false);
    heard.resize(kZones);
    for (int i = 0; i < kZones; ++i) {
      b2BodyDef def;
      def.position = layout.ZoneAt(i);
      zones.push_back(world.CreateBody(&def));
      AddBox(*zones.back(), {0, 0}, {2, 2}, layout, true);
      zones.back()->GetFixtureList()->GetUserData().pointer =
          reinterpret_cast<uintptr_t>(&heard[static_cast<size_t>(i)]);
    }
    poses.resize(kKinematic + kDynamic);
    for (int i = 0; i < kKinematic; ++i) {
      b2BodyDef def;
      def.type = b2_kinematicBody;
      def.position = Layout::KinematicAt(i);
      def.angularVelocity = layout.KinematicSpin();
      def.angularDamping = 0.05f;
      def.userData.pointer = reinterpret_cast<uintptr_t>(&poses[static_cast<size_t>(i)]);
      b2Body* bar = world.CreateBody(&def);
      AddBox(*bar, {0, 0}, {3, 0.25f}, layout, false);
    }
    for (int i = 0; i < kDynamic; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = layout.DynamicAt(i);
      def.linearVelocity = layout.DynamicVelocity(i);
      def.angularDamping = 0.05f;
      def.userData.pointer = reinterpret_cast<uintptr_t>(&poses[static_cast<size_t>(kKinematic + i)]);
      b2Body* body = world.CreateBody(&def);
      if (Layout::IsCircle(i)) {
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        AddShape(*body, circle, layout, false);
      } else {
        AddBox(*body, {0, 0}, {0.5f, 0.5f}, layout, false);
      }
      // A mass of 1 kg spread evenly, as Rigidbody2D's `mass` does.
      b2MassData md;
      body->GetMassData(&md);
      const float scale = 1.0f / md.mass;
      md.I *= scale;
      md.mass = 1;
      body->SetMassData(&md);
    }
  }
  static void AddShape(b2Body& body, const b2Shape& shape, const Layout& layout, bool sensor) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1;
    def.friction = layout.Friction();
    def.restitution = layout.Restitution();
    def.isSensor = sensor;
    body.CreateFixture(&def);
  }
  static void AddBox(b2Body& body, b2Vec2 centre, b2Vec2 half, const Layout& layout, bool sensor) {
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y, centre, 0);
    AddShape(body, box, layout, sensor);
  }
  // The same work per step as the engine's: the step, the poses of the bodies that moved read
  // back for drawing, and the zones told of every visitor that came, stayed or left. Not inlined,
  // so a profile can set the two steps side by side.
  [[gnu::noinline]] void Step() {
    world.Step(kStep, 8, 3);
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
      if (b->GetType() == b2_staticBody || !b->IsAwake()) continue;
      auto* pose = reinterpret_cast<Pose*>(b->GetUserData().pointer);
      pose->x = b->GetPosition().x;
      pose->y = b->GetPosition().y;
      pose->angle = b->GetAngle();
    }
    for (const auto& pair : recorder.begins) Hear(pair);
    for (const auto& pair : recorder.ends) Hear(pair);
    recorder.begins.clear();
    recorder.ends.clear();
    for (size_t i = 0; i < zones.size(); ++i)
      for (b2ContactEdge* e = zones[i]->GetContactList(); e; e = e->next)
        if (e->contact->IsTouching()) ++heard[i];
    benchmark::DoNotOptimize(heard.data());
  }
  void Hear(const std::pair<b2Fixture*, b2Fixture*>& pair) {
    b2Fixture* zone = pair.first->IsSensor() ? pair.first : pair.second;
    ++*reinterpret_cast<int*>(zone->GetUserData().pointer);
  }

  Recorder recorder;
  b2World world;
  std::vector<b2Body*> zones;
  std::vector<Pose> poses;
  std::vector<int> heard;  // what each zone heard

  [[nodiscard]] int Awake() const {
    int awake = 0;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
      if (b->GetType() == b2_dynamicBody && b->IsAwake()) ++awake;
    return awake;
  }
};

// A zone's listener: counts what it hears, as a level's trigger components do.
class ZoneListener final : public engine::Component {
 public:
  int heard = 0;

 protected:
  void OnTriggerEnter(engine::Collider2D&) override { ++heard; }
  void OnTriggerStay(engine::Collider2D&) override { ++heard; }
  void OnTriggerExit(engine::Collider2D&) override { ++heard; }
};

struct EngineWorld {
  explicit EngineWorld(const Layout& layout) {
    engine::Time::SetFixedDeltaTime(kStep);
    const b2Vec2 g = layout.Gravity();
    physics = &world.AddSubsystem(std::make_unique<engine::PhysicsWorld>(engine::Vec2{g.x, g.y}));
    auto material = [&layout](engine::Collider2D& c) {
      c.SetFriction(layout.Friction());
      c.SetBounciness(layout.Restitution());
    };
    engine::GameObject& walls = world.CreateObject("Walls");
    auto wall = [&](engine::Vec2 centre, engine::Vec2 size) {
      auto& box = walls.AddComponent<engine::BoxCollider2D>();
      box.SetSize(size);
      box.SetOffset(centre);
      material(box);
    };
    wall({0, -0.5f}, {2 * kArena, 1});
    wall({0, 2 * kArena + 0.5f}, {2 * kArena, 1});
    wall({-kArena - 0.5f, kArena}, {1, 2 * kArena});
    wall({kArena + 0.5f, kArena}, {1, 2 * kArena});
    for (int i = 0; i < kZones; ++i) {
      engine::GameObject& zone = world.CreateObject("Zone");
      const b2Vec2 p = layout.ZoneAt(i);
      zone.GetTransform().SetPosition({p.x, p.y, 0});
      auto& box = zone.AddComponent<engine::BoxCollider2D>();
      box.SetSize({4, 4});
      box.SetIsTrigger(true);
      material(box);
      zone.AddComponent<ZoneListener>();
    }
    for (int i = 0; i < kKinematic; ++i) {
      engine::GameObject& bar = world.CreateObject("Mover");
      const b2Vec2 p = Layout::KinematicAt(i);
      bar.GetTransform().SetPosition({p.x, p.y, 0});
      auto& rb = bar.AddComponent<engine::Rigidbody2D>();
      rb.SetBodyType(engine::RigidbodyType2D::Kinematic);
      rb.SetAngularVelocity(layout.KinematicSpin() * 57.2957795f);
      auto& box = bar.AddComponent<engine::BoxCollider2D>();
      box.SetSize({6, 0.5f});
      material(box);
    }
    for (int i = 0; i < kDynamic; ++i) {
      engine::GameObject& o = world.CreateObject("Body");
      const b2Vec2 p = layout.DynamicAt(i);
      o.GetTransform().SetPosition({p.x, p.y, 0});
      auto& rb = o.AddComponent<engine::Rigidbody2D>();
      dynamic.push_back(&rb);
      const b2Vec2 v = layout.DynamicVelocity(i);
      rb.SetVelocity({v.x, v.y});
      if (Layout::IsCircle(i)) {
        auto& circle = o.AddComponent<engine::CircleCollider2D>();
        circle.SetRadius(0.5f);
        material(circle);
      } else {
        material(o.AddComponent<engine::BoxCollider2D>());
      }
    }
    world.RunFrame(0);  // wakes and starts everything; no step
  }
  // One fixed step through the frame loop (FixedUpdate, the step, write-back, triggers).
  [[gnu::noinline]] void Step() { world.RunFrame(kStep); }
  [[nodiscard]] int Awake() const {
    return static_cast<int>(std::count_if(dynamic.begin(), dynamic.end(),
                                          [](const engine::Rigidbody2D* rb) { return !rb->IsSleeping(); }));
  }

  engine::World world;
  std::vector<engine::Rigidbody2D*> dynamic;
  engine::PhysicsWorld* physics = nullptr;
};

void BM_FixedStep(benchmark::State& state) {
  Layout layout;
  layout.moving = state.range(0) != 0;
  EngineWorld game(layout);
  RawWorld raw(layout);
  if (!layout.moving) {
    // Let both settle until Box2D has put every body of both to sleep (a minute at most).
    for (int i = 0; i < 3000 && (game.Awake() > 0 || raw.Awake() > 0); ++i) {
      game.Step();
      raw.Step();
    }
    if (game.Awake() > 0 || raw.Awake() > 0) {
      state.SkipWithError("the bodies did not all fall asleep");
      return;
    }
  }
  double engineSeconds = 0, rawSeconds = 0;
  uint64_t engineSteps = 0;
  for (auto _ : state) {
    const uint64_t stepsBefore = game.physics->StepCount();
    const auto t0 = Clock::now();
    for (int i = 0; i < kStepsPerRound; ++i) game.Step();
    const auto t1 = Clock::now();
    for (int i = 0; i < kStepsPerRound; ++i) raw.Step();
    const auto t2 = Clock::now();
    engineSteps += game.physics->StepCount() - stepsBefore;
    engineSeconds += std::chrono::duration<double>(t1 - t0).count();
    rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double rawSteps = static_cast<double>(state.iterations()) * kStepsPerRound;
  const double enginePerStep = engineSeconds / static_cast<double>(engineSteps);
  const double rawPerStep = rawSeconds / rawSteps;
  state.counters["engine_us_per_step"] = enginePerStep * 1e6;
  state.counters["raw_us_per_step"] = rawPerStep * 1e6;
  state.counters["ratio"] = enginePerStep / rawPerStep;
  state.counters["raw_awake"] = raw.Awake();
  state.counters["engine_awake"] = game.Awake();
  state.counters["target"] = layout.moving ? 1.10 : 1.5;
  if (engineSteps != static_cast<uint64_t>(rawSteps))
    state.SkipWithError("the engine ran a different number of steps than the floor");
}
BENCHMARK(BM_FixedStep)->ArgName("moving")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CodeMoves(benchmark::State& state) {
  constexpr int kColliders = 2000;
  const int moved = static_cast<int>(state.range(0));  // -1: their parent moves
  engine::World world;
  world.AddSubsystem(std::make_unique<engine::PhysicsWorld>(engine::Vec2{0, 0}));
  engine::GameObject& root = world.CreateObject("Scenery");
  std::vector<engine::Transform*> pieces;
  for (int i = 0; i < kColliders; ++i) {
    engine::GameObject& o = world.CreateObject("Piece", &root.GetTransform());
    o.GetTransform().SetPosition({static_cast<float>(3 * (i % 50)), static_cast<float>(3 * (i / 50)), 0});
    o.AddComponent<engine::BoxCollider2D>();
    pieces.push_back(&o.GetTransform());
  }
  world.RunFrame(0);
  world.RunFrame(kStep);
  float shift = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int f = 0; f < kStepsPerRound; ++f) {
      shift = shift > 0 ? 0 : 0.01f;
      if (moved < 0) root.GetTransform().SetPosition({shift, 0, 0});
      for (int i = 0; i < moved; ++i) {
        engine::Transform& t = *pieces[static_cast<size_t>(i * (kColliders / moved))];
        const engine::Vec3 p = t.LocalPosition();
        t.SetLocalPosition({p.x, p.y + (shift > 0 ? 0.01f : -0.01f), 0});
      }
      world.RunFrame(kStep);
    }
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    seconds += s;
    state.SetIterationTime(s);
  }
  state.counters["us_per_frame"] = seconds / (static_cast<double>(state.iterations()) * kStepsPerRound) * 1e6;
}
BENCHMARK(BM_CodeMoves)
    ->ArgName("moved")
    ->Arg(0)
    ->Arg(20)
    ->Arg(2000)
    ->Arg(-1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
