// Collider geometry checks, attachment to bodies that come and go, data files, layer masks and
// the developer scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/data/Assets.h"
#include "engine/data/LayerMask.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/platform/Log.h"
#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::Journal;
using physics_test::PhysicsTest;

namespace {

class ColliderTest : public PhysicsTest {
 protected:
  ColliderTest() { RegisterPhysicsTypes(); }

  // Builds a scene from text and wakes it, as a scene load does.
  std::vector<GameObject*> Load(const std::string& text) {
    std::vector<GameObject*> created;
    std::string error;
    EXPECT_TRUE(SceneLoader::BuildSceneFromText(text, "test.json", created, error)) << error;
    world.WakeObjects(created);
    return created;
  }
};

}  // namespace

TEST_F(ColliderTest, PolygonPiecesBox2DCannotTakeAreRefused) {
  struct Case {
    const char* name;
    std::vector<Vec2> points;
    const char* error;  // "" when the piece is fine
  };
  const std::vector<Case> cases = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, ""},
      {"clockwise triangle", {{0, 0}, {0, 1}, {1, 0}}, ""},
      {"collinear point on an edge", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, ""},
      {"octagon",
       {{1, 0}, {0.7f, 0.7f}, {0, 1}, {-0.7f, 0.7f}, {-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}},
       ""},
      {"nine points",
       {{1, 0},
        {0.77f, 0.64f},
        {0.17f, 0.98f},
        {-0.5f, 0.87f},
        {-0.94f, 0.34f},
        {-0.94f, -0.34f},
        {-0.5f, -0.87f},
        {0.17f, -0.98f},
        {0.77f, -0.64f}},
       "at most 8"},
      {"two points", {{0, 0}, {1, 0}}, "at least 3"},
      {"all on a line", {{0, 0}, {1, 1}, {2, 2}}, "no area"},
      {"repeated point", {{0, 0}, {1, 0}, {1, 0.001f}, {0, 1}}, "closer than"},
      {"concave arrow", {{0, 0}, {2, 1}, {0, 2}, {0.5f, 1}}, "not convex"},
      {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, "not convex"},
      {"not finite", {{0, 0}, {1, 0}, {std::numeric_limits<float>::infinity(), 1}}, "not finite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = Make(c.name, {0, 0});
    auto& polygon = o.AddComponent<PolygonCollider2D>();
    ASSERT_TRUE(polygon.HasShape()) << "the default unit square";
    LogCapture log;
    polygon.SetPoints(c.points);
    if (std::string(c.error).empty()) {
      EXPECT_EQ(log.Count(LogLevel::Error), 0u);
      EXPECT_EQ(polygon.Pieces()[0].points.size(), c.points.size());
    } else {
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
      EXPECT_EQ(polygon.Pieces()[0].points.size(), 4u) << "the old shape stays";
    }
    EXPECT_TRUE(polygon.HasShape());
  }
}

TEST_F(ColliderTest, GeometryThatScaleMakesDegenerateLeavesNoShape) {
  GameObject& flat = Make("Flat", {0, 0});
  flat.GetTransform().SetLocalScale({1, 0, 1});
  LogCapture log;
  auto& box = flat.AddComponent<BoxCollider2D>();
  EXPECT_FALSE(box.HasShape());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "BoxCollider2D on \"Flat\""));
  EXPECT_EQ(physics.BodyCount(), 0);
  flat.GetTransform().SetLocalScale({1, 1, 1});
  Steps(1);
  EXPECT_TRUE(box.HasShape()) << "a good scale brings the shape back";

  auto& edge = Make("Edge", {0, 0}).AddComponent<EdgeCollider2D>();
  edge.SetPoints({{0, 0}});
  edge.SetPoints({{0, 0}, {0.001f, 0}});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "at least 2 points"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "closer than"));
  EXPECT_EQ(edge.Points().size(), 2u);
  EXPECT_TRUE(edge.HasShape());
}

// Scenery moved by code every step keeps following the scales above it: a parent grown while the
// zone slides makes the zone reach a body it did not touch.
TEST_F(ColliderTest, AZoneMovedEveryStepFollowsAScaleChangeAbove) {
  for (const bool onKinematicBody : {false, true}) {
    SCOPED_TRACE(onKinematicBody ? "on its own kinematic body" : "on a static body of its own");
    GameObject& holder = Make(onKinematicBody ? "HolderK" : "HolderS", {0, 0});
    GameObject& zone = Make("Zone", {0, 0}, &holder.GetTransform());
    if (onKinematicBody) zone.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    zone.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    zone.AddComponent<physics_test::TriggerProbe>();
    Rigidbody2D& visitor = Body("Visitor", {2.5f, 0});
    Journal().clear();
    for (int i = 0; i < 30; ++i) {
      zone.GetTransform().SetLocalPosition({0.001f * static_cast<float>(i % 2), 0, 0});
      if (i == 10) holder.GetTransform().SetLocalScale({5, 5, 1});
      Steps(1);
      if (i == 9) {
        EXPECT_TRUE(HeardBy("Zone").empty()) << "apart before the scale";
      }
    }
    EXPECT_FALSE(HeardBy("Zone").empty()) << "the grown zone reaches the visitor";
    world.Destroy(holder);
    world.Destroy(visitor.GetGameObject());
    Steps(1);
  }
}

TEST_F(ColliderTest, CollidersMoveBetweenBodiesAsRigidbodiesComeAndGo) {
  GameObject& craft = Make("Craft", {0, 5});
  auto& hull = craft.AddComponent<BoxCollider2D>();
  GameObject& nose = Make("Nose", {0, 0}, &craft.GetTransform());
  nose.GetTransform().SetLocalPosition({0.8f, 0, 0});
  auto& tip = nose.AddComponent<CircleCollider2D>();
  EXPECT_EQ(hull.AttachedRigidbody(), nullptr);
  EXPECT_EQ(physics.BodyCount(), 2) << "a static body each";

  auto& rb = craft.AddComponent<Rigidbody2D>();
  EXPECT_EQ(hull.AttachedRigidbody(), &rb);
  EXPECT_EQ(tip.AttachedRigidbody(), &rb);
  EXPECT_EQ(physics.BodyCount(), 1);
  Steps(10);
  EXPECT_LT(rb.Position().y, 5) << "falls with both shapes";
  EXPECT_NEAR(nose.GetTransform().Position().x - craft.GetTransform().Position().x, 0.8f, 1e-3f);

  // A body of the nose's own takes the tip; the hull stays on the craft's.
  auto& noseBody = nose.AddComponent<Rigidbody2D>();
  EXPECT_EQ(tip.AttachedRigidbody(), &noseBody);
  EXPECT_EQ(hull.AttachedRigidbody(), &rb);

  Destroy(rb);
  Steps(1);
  EXPECT_EQ(hull.AttachedRigidbody(), nullptr);
  EXPECT_TRUE(hull.HasShape());
  EXPECT_EQ(physics.BodyCount(), 2) << "the hull's own static body and the nose's body";
  const float y = craft.GetTransform().Position().y;
  Steps(5);
  EXPECT_EQ(craft.GetTransform().Position().y, y) << "no body: the craft stays put";
}

// A collider that code moves every step finds the body it sits on again only when the hierarchy
// or the bodies changed: each change of parent is still followed at the next step.
TEST_F(ColliderTest, AColliderMovedByCodeFollowsItsParentsOntoAndOffABody) {
  Rigidbody2D& cart = Body("Cart", {0, 0});
  GameObject& crate = Make("Crate", {5, 0});
  auto& box = crate.AddComponent<BoxCollider2D>();
  const auto slide = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      const Vec3 p = crate.GetTransform().Position();
      crate.GetTransform().SetPosition({p.x + 0.01f, p.y, 0});
      Steps(1);
    }
  };
  slide(3);
  EXPECT_EQ(box.AttachedRigidbody(), nullptr);
  EXPECT_EQ(physics.BodyCount(), 2);

  crate.GetTransform().SetParent(&cart.GetTransform());
  slide(2);
  EXPECT_EQ(box.AttachedRigidbody(), &cart) << "under the cart, on its body";
  EXPECT_EQ(physics.BodyCount(), 1);

  crate.GetTransform().SetParent(nullptr);
  slide(2);
  EXPECT_EQ(box.AttachedRigidbody(), nullptr) << "a static body of its own again";
  EXPECT_EQ(physics.BodyCount(), 2);

  // A body added to the crate itself, and taken away again.
  auto& own = crate.AddComponent<Rigidbody2D>();
  slide(1);
  EXPECT_EQ(box.AttachedRigidbody(), &own);
  Destroy(own);
  slide(2);
  EXPECT_EQ(box.AttachedRigidbody(), nullptr);
  EXPECT_TRUE(box.HasShape());
}

TEST_F(ColliderTest, DataFilesSetBodiesAndRefuseBadValues) {
  LogCapture log;
  Load(R"({"version": 1, "objects": [
    {"name": "Lift", "position": [0, 2, 0], "components": [
      {"type": "Rigidbody2D", "bodyType": 1, "drag": 0.5, "angularDrag": 2, "fixedRotation": true},
      {"type": "CircleCollider2D", "radius": 0.25, "offset": [0, 1], "isTrigger": true}]},
    {"name": "Odd", "components": [
      {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": -3},
      {"type": "PolygonCollider2D", "pieces": [{"points": [[0, 0], [2, 1], [0, 2], [0.5, 1]]}]}]}]})");
  auto* lift = world.FindByPath("Lift")->GetComponent<Rigidbody2D>();
  EXPECT_EQ(lift->BodyType(), RigidbodyType2D::Kinematic);
  EXPECT_EQ(lift->LinearDrag(), 0.5f) << "the old key name still reads";
  EXPECT_EQ(lift->AngularDrag(), 2);
  EXPECT_TRUE(lift->FixedRotation());
  auto* circle = world.FindByPath("Lift")->GetComponent<CircleCollider2D>();
  EXPECT_TRUE(circle->IsTrigger());
  EXPECT_EQ(circle->Offset(), (Vec2{0, 1}));
  EXPECT_EQ(circle->Radius(), 0.25f);

  auto* odd = world.FindByPath("Odd")->GetComponent<Rigidbody2D>();
  EXPECT_EQ(odd->BodyType(), RigidbodyType2D::Dynamic);
  EXPECT_EQ(odd->Mass(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "mass must be positive"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "PolygonCollider2D on \"Odd\": a polygon piece is not convex"));
  EXPECT_FALSE(world.FindByPath("Odd")->GetComponent<PolygonCollider2D>()->HasShape());
}

TEST_F(ColliderTest, LayerMasks) {
  ProjectSettings settings;
  settings.layers[0] = "Default";
  settings.layers[4] = "Water";
  settings.layers[31] = "Last";
  ProjectSettings::SetCurrent(settings);
  struct Case {
    uint32_t mask;
    int layer;
    bool in;
  };
  const Case cases[] = {{LayerMask::kEverything, 0, true},
                        {LayerMask::kEverything, 31, true},
                        {static_cast<uint32_t>(-1), 17, true},
                        {LayerMask::kNothing, 0, false},
                        {0x10, 4, true},
                        {0x10, 5, false},
                        {LayerMask::kEverything, 32, false},
                        {LayerMask::kEverything, -1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(LayerMask::Contains(c.mask, c.layer), c.in) << c.mask << " " << c.layer;

  EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
  EXPECT_EQ(LayerMask::LayerToName(31), "Last");
  LogCapture log;
  EXPECT_EQ(LayerMask::GetMask({"Default", "Water", "Last", "Lava"}), 0x80000011u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Lava\""));
  EXPECT_EQ(LayerMask::Bit(40), 0u);
}

TEST_F(ColliderTest, DeveloperSceneLogsItsTriggerPhasesAndUnloadTakesItsBodies) {
  // The program's own developer scene (nozzle --scene dev/DevFallThroughTrigger), not a copy of it.
  Assets::SetRoot(NOZZLE_SOURCE_ASSETS);
  LogCapture log;
  ASSERT_TRUE(world.LoadSceneNow("dev/DevFallThroughTrigger"));
  EXPECT_EQ(physics.BodyCount(), 3);
  for (int frame = 0; frame < 300; ++frame) world.RunFrame(1.0f / 60.0f);

  std::vector<std::string> zone, box;
  for (const LogEntry& e : log.Entries()) {
    if (e.text.rfind("Zone: trigger ", 0) == 0) zone.push_back(e.text.substr(14));
    if (e.text.rfind("Box: trigger ", 0) == 0) box.push_back(e.text.substr(13));
  }
  ASSERT_GT(zone.size(), 3u);
  EXPECT_EQ(zone.front(), "enter Box");
  EXPECT_EQ(zone.back(), "exit Box");
  for (size_t i = 1; i + 1 < zone.size(); ++i) EXPECT_EQ(zone[i], "stay Box");
  EXPECT_EQ(box, (std::vector<std::string>{"enter Zone", "exit Zone"})) << "its logger skips stays";
  auto* rb = world.FindByPath("Box")->GetComponent<Rigidbody2D>();
  EXPECT_NEAR(rb->Position().y, 1, 0.03f) << "resting on the floor";

  // Loading it again replaces every body rather than adding to them.
  ASSERT_TRUE(world.LoadSceneNow("dev/DevFallThroughTrigger"));
  EXPECT_EQ(physics.BodyCount(), 3);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Box2D leaves a sleeping body alone beside a static shape that appears: a new shape wakes the
// sleepers it may touch, whether code adds it, a load adds it to the running scene, or a whole
// scene load brings it (the survivors of that wake once).
TEST_F(ColliderTest, ShapesThatAppearBesideASleeperWakeIt) {
  const std::string zone =
      R"({"name": "Zone", "position": [0, 0, 0], "components": [
          {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}]})";
  const auto dir = std::filesystem::temp_directory_path() / ("nozzle-wake-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "Around.json") << R"({"version": 1, "objects": [)" << zone << "]}";
  Assets::SetRoot(dir.string());
  enum class How { Code, AdditiveLoad, SceneLoad };
  for (const How how : {How::Code, How::AdditiveLoad, How::SceneLoad}) {
    SCOPED_TRACE(static_cast<int>(how));
    Journal().clear();
    Rigidbody2D& sleeper = Body("Sleeper", {0, 0});
    sleeper.GetGameObject().DontDestroyOnLoad();
    Steps(60);
    ASSERT_TRUE(sleeper.IsSleeping());
    switch (how) {
      case How::Code: {
        auto& box = Make("Zone", {0, 0}).AddComponent<BoxCollider2D>();
        box.SetSize({2, 2});
        box.SetIsTrigger(true);
        break;
      }
      case How::AdditiveLoad:
        Load(R"({"version": 1, "objects": [)" + zone + "]}");
        break;
      case How::SceneLoad:
        ASSERT_TRUE(world.LoadSceneNow("Around"));
        break;
    }
    EXPECT_FALSE(sleeper.IsSleeping());
    Steps(1);
    EXPECT_EQ(Phases("Sleeper"), (std::vector<std::string>{"enter"}));
    for (GameObject* root : world.RootObjects()) world.Destroy(*root);
    Steps(1);
  }
  std::filesystem::remove_all(dir);
}

// A static shape moved by code wakes the sleepers it may now touch, whether the move keeps it
// inside its broad-phase box (its contacts tell) or takes it out (the tree is searched); a sleeper
// beyond its reach sleeps on.
TEST_F(ColliderTest, AStaticShapeMovedByCodeWakesTheSleepersItReaches) {
  struct Case {
    const char* name;
    Vec2 move;
  };
  for (const Case& c : {Case{"a nudge", {0, 0.02f}}, Case{"a jump", {0, 0.4f}}}) {
    SCOPED_TRACE(c.name);
    GameObject& floor = Make("Floor", {0, -1});
    floor.AddComponent<BoxCollider2D>().SetSize({4, 1});
    Rigidbody2D& resting = Body("Resting", {0, 0.02f}, 1);
    Rigidbody2D& far = Body("Far", {40, 0});
    Steps(90);
    ASSERT_TRUE(resting.IsSleeping());
    ASSERT_TRUE(far.IsSleeping());
    const float y = resting.Position().y;
    floor.GetTransform().SetPosition({c.move.x, -1 + c.move.y, 0});
    Steps(1);
    EXPECT_FALSE(resting.IsSleeping());
    EXPECT_TRUE(far.IsSleeping());
    Steps(30);
    EXPECT_GT(resting.Position().y, y + 0.5f * c.move.y) << "pushed up with the floor";
    for (GameObject* root : world.RootObjects()) world.Destroy(*root);
    Steps(1);
  }
}

// Taking shapes out before the first step, after many were made, first lets Box2D take in the new
// shapes (a step of no time): what the next step reports is as it would have been.
TEST_F(ColliderTest, ShapesTakenOutBeforeTheFirstStepLeaveTheNextStepAsItWouldHaveBeen) {
  std::string text = R"({"version": 1, "objects": [)";
  for (int i = 0; i < 200; ++i) {  // shapes enough for the take-in, far from the rest
    text += R"({"name": "Tile", "position": [)" + std::to_string(i) + R"(, -50, 0], "components": [
        {"type": "BoxCollider2D"}]},)";
  }
  text += R"({"name": "Kept", "position": [0, 0, 0], "components": [
      {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}]},
    {"name": "Dropped", "position": [10, 0, 0], "components": [
      {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}]}]})";
  Rigidbody2D& stays = Body("Stays", {0, 0});
  Rigidbody2D& left = Body("Left", {10, 0});
  std::vector<GameObject*> made = Load(text);
  stays.AddForce({50, 0});
  world.Destroy(*made.front());  // a tile goes at the end of this frame, without a step
  world.RunFrame(0);
  world.FindByPath("Dropped")->GetComponent<BoxCollider2D>()->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(Phases("Stays"), (std::vector<std::string>{"enter"}));
  EXPECT_TRUE(Phases("Left").empty()) << "its zone went before any step";
  EXPECT_EQ(physics.TriggerOverlapCount(), 1u);
  EXPECT_NEAR(stays.Velocity().x, 50 * Time::FixedDeltaTime(), 1e-4f) << "the force still acted";
  EXPECT_NEAR(left.Velocity().x, 0, 1e-6f);
  Steps(2);
  EXPECT_EQ(Phases("Stays"), (std::vector<std::string>{"enter", "stay", "stay"}));
  EXPECT_TRUE(Phases("Left").empty());
}

// A static zone two levels down follows whatever moves it, from any level of its chain; the
// visitor waits where each move takes it.
TEST_F(ColliderTest, AZoneFollowsAMoveFromAnywhereAboveIt) {
  struct Case {
    const char* name;
    std::function<void(Transform& grand, Transform& parent, Transform& zone, Transform& elsewhere)> move;
  };
  const Case cases[] = {
      {"its grandparent moved",
       [](Transform& g, Transform&, Transform&, Transform&) {
         g.SetPosition({10, 0, 0});
       }},
      {"its parent moved",
       [](Transform&, Transform& p, Transform&, Transform&) {
         p.SetLocalPosition({10, 0, 0});
       }},
      {"its grandparent scaled",
       [](Transform& g, Transform& p, Transform&, Transform&) {
         p.SetLocalPosition({5, 0, 0});
         g.SetLocalScale({2, 2, 1});
       }},
      {"moved under another parent",
       [](Transform&, Transform&, Transform& z, Transform& e) { z.SetParent(&e, false); }},
      {"its grandparent moved under another parent",
       [](Transform& g, Transform&, Transform&, Transform& e) { g.SetParent(&e, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Journal().clear();
    GameObject& grand = Make("Grand", {0, 0});
    GameObject& parent = Make("Parent", {0, 0}, &grand.GetTransform());
    BoxCollider2D& zone = Zone("Zone", {0, 0}, {1, 1});
    zone.GetTransform().SetParent(&parent.GetTransform(), false);
    GameObject& elsewhere = Make("Elsewhere", {10, 0});
    Body("Visitor", {10, 0});
    Steps(2);
    ASSERT_TRUE(Phases("Zone").empty());
    c.move(grand.GetTransform(), parent.GetTransform(), zone.GetTransform(), elsewhere.GetTransform());
    Steps(2);
    EXPECT_EQ(Phases("Zone"), (std::vector<std::string>{"enter", "stay"}));
    for (GameObject* root : world.RootObjects()) world.Destroy(*root);
    Steps(1);
  }
}

// A collider queued for its step's sync that goes before the step, or that is made and moved in
// one frame, leaves the step as if it had been looked at then.
TEST_F(ColliderTest, AMovedColliderThatGoesOrComesBeforeTheStep) {
  Body("Visitor", {10, 0});
  BoxCollider2D& doomed = Zone("Doomed", {0, 0}, {1, 1});
  BoxCollider2D& switched = Zone("Switched", {0, 0}, {1, 1});
  Steps(1);
  doomed.GetTransform().SetPosition({10, 0, 0});
  world.Destroy(doomed.GetGameObject());
  switched.GetTransform().SetPosition({10, 0, 0});
  switched.SetEnabled(false);
  BoxCollider2D& fresh = Zone("Fresh", {0, 0}, {1, 1});
  fresh.GetTransform().SetPosition({10, 0, 0});
  Steps(2);
  EXPECT_TRUE(Phases("Doomed").empty());
  EXPECT_TRUE(Phases("Switched").empty());
  EXPECT_EQ(Phases("Fresh"), (std::vector<std::string>{"enter", "stay"}));
  EXPECT_EQ(physics.BodyCount(), 2) << "the visitor's and the fresh zone's";

  switched.SetEnabled(true);
  Steps(1);
  EXPECT_EQ(Phases("Switched"), (std::vector<std::string>{"enter"})) << "where it was moved while off";
}
