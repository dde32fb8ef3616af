// Trigger phases: enter, stay and exit after the step, to both objects, one per collider pair;
// exits for colliders switched off or destroyed inside; nothing at time scale 0; a hook that asks
// to destroy its own object at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/PolygonCollider2D.h"
#include "engine/platform/Log.h"
#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::Heard;
using physics_test::Journal;
using physics_test::PhysicsTest;
using physics_test::TriggerProbe;

namespace {

// Notes its object's height at the start of every fixed step: the pose Box2D tests overlaps with.
class HeightLog final : public Component {
 public:
  std::vector<float> heights;

 protected:
  void FixedUpdate() override { heights.push_back(GetTransform().Position().y); }
};

class CountFixedUpdates final : public Component {
 public:
  int count = 0;

 protected:
  void FixedUpdate() override { ++count; }
};

// Comes after the probe, so the dispatch goes on past the hook that destroyed the zone.
class LaterListener final : public Component {
 protected:
  void OnTriggerEnter(Collider2D&) override { ADD_FAILURE() << "its object was destroyed"; }
};

class TriggerTest : public PhysicsTest {};

using PhaseList = std::vector<std::string>;

}  // namespace

TEST_F(TriggerTest, FallingThroughAZoneGivesEnterThenAStayPerOverlappingStepThenExit) {
  // Zone 4 × 1 at the origin; a unit box falls through it from y = 3.
  Zone("Zone", {0, 0}, {4, 1});
  Rigidbody2D& box = Body("Box", {0.2f, 3}, 1);
  auto& heights = box.GetGameObject().AddComponent<HeightLog>();
  Steps(90);
  ASSERT_LT(box.Position().y, -2) << "the box has left the zone";

  // Box2D's polygons carry a 0.01 skin each: they overlap while the centres are nearer than
  // 1 + 0.02 vertically.
  std::vector<uint64_t> overlapping;
  for (size_t i = 0; i < heights.heights.size(); ++i) {
    const float gap = std::fabs(heights.heights[i]) - 1.02f;
    ASSERT_GT(std::fabs(gap), 1e-3f) << "ambiguous fixture: step " << i + 1 << " grazes the edge";
    if (gap < 0) overlapping.push_back(i + 1);
  }
  ASSERT_GT(overlapping.size(), 5u);
  for (size_t i = 1; i < overlapping.size(); ++i) ASSERT_EQ(overlapping[i], overlapping[i - 1] + 1);
  const uint64_t first = overlapping.front(), last = overlapping.back();

  for (const char* listener : {"Zone", "Box"}) {
    SCOPED_TRACE(listener);
    const std::vector<Heard> heard = [&] {
      std::vector<Heard> out;
      for (const Heard& h : Journal())
        if (h.listener == listener) out.push_back(h);
      return out;
    }();
    ASSERT_EQ(heard.size(), overlapping.size() + 1);
    EXPECT_EQ(heard.front().phase, "enter");
    EXPECT_EQ(heard.front().step, first);
    for (size_t i = 1; i + 1 < heard.size(); ++i) {
      EXPECT_EQ(heard[i].phase, "stay");
      EXPECT_EQ(heard[i].step, first + i);
    }
    EXPECT_EQ(heard.back().phase, "exit");
    EXPECT_EQ(heard.back().step, last + 1);
    EXPECT_EQ(heard.front().other, std::string(listener) == "Zone" ? "Box" : "Zone");
  }
  // The zone hears each phase before the visitor does.
  EXPECT_EQ(Journal().front().listener, "Zone");
  EXPECT_EQ(physics.TriggerOverlapCount(), 0u);
}

TEST_F(TriggerTest, ColliderOnAChildRidesTheParentBodyAndEachColliderEntersOnce) {
  Zone("Zone", {0, 0}, {4, 1});
  Rigidbody2D& craft = Body("Craft", {0, 3}, 1);
  GameObject& wing = Make("Wing", {0, 0}, &craft.GetTransform());
  wing.GetTransform().SetLocalPosition({1.5f, 0, 0});
  auto& wingBox = wing.AddComponent<BoxCollider2D>();
  EXPECT_EQ(wingBox.AttachedRigidbody(), &craft);
  EXPECT_EQ(craft.GetComponent<BoxCollider2D>()->AttachedRigidbody(), &craft);
  EXPECT_EQ(physics.BodyCount(), 2) << "the zone's own static body and the craft's; none for the wing";

  std::vector<Rigidbody2D*> bodiesSeen;
  physics_test::TriggerProbe* zoneProbe = world.FindByPath("Zone")->GetComponent<TriggerProbe>();
  zoneProbe->onHeard = [&](const char* phase, Collider2D& other) {
    if (std::string(phase) == "enter") bodiesSeen.push_back(other.AttachedRigidbody());
  };
  Steps(60);
  // The wing falls with the craft and keeps its place on it.
  EXPECT_NEAR(wing.GetTransform().Position().x - craft.Position().x, 1.5f, 1e-4f);
  std::vector<std::string> enters, exits;
  for (const Heard& h : Journal()) {
    if (h.listener != "Zone") continue;
    if (h.phase == "enter") enters.push_back(h.other);
    if (h.phase == "exit") exits.push_back(h.other);
  }
  std::sort(enters.begin(), enters.end());
  std::sort(exits.begin(), exits.end());
  EXPECT_EQ(enters, (std::vector<std::string>{"Craft", "Wing"}));
  EXPECT_EQ(exits, (std::vector<std::string>{"Craft", "Wing"}));
  EXPECT_EQ(bodiesSeen, (std::vector<Rigidbody2D*>{&craft, &craft}));
}

TEST_F(TriggerTest, ConvexPiecesOfOnePolygonEnterAsOneCollider) {
  Zone("Zone", {0, 0}, {6, 1});
  GameObject& ell = Make("Ell", {0, 3});
  ell.AddComponent<Rigidbody2D>().SetFixedRotation(true);
  ell.AddComponent<PolygonCollider2D>().SetPieces(
      {{{{0, 0}, {2, 0}, {2, 1}, {0, 1}}}, {{{0, 1}, {1, 1}, {1, 2}, {0, 2}}}});
  ell.AddComponent<TriggerProbe>();
  Steps(80);
  const PhaseList zone = Phases("Zone");
  ASSERT_GT(zone.size(), 2u);
  EXPECT_EQ(zone.front(), "enter");
  EXPECT_EQ(std::count(zone.begin(), zone.end(), "enter"), 1);
  EXPECT_EQ(std::count(zone.begin(), zone.end(), "exit"), 1);
  EXPECT_EQ(zone.back(), "exit");
}

TEST_F(TriggerTest, SwitchingAColliderOffInsideGivesItsExitAtTheNextStep) {
  Zone("Zone", {0, 0}, {4, 4});
  Rigidbody2D& visitor = Body("Visitor", {0, 0});
  Steps(3);
  EXPECT_EQ(Phases("Zone"), (PhaseList{"enter", "stay", "stay"}));
  auto* box = visitor.GetComponent<BoxCollider2D>();

  // Off and on again before a step: the overlap simply goes on.
  box->SetEnabled(false);
  box->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(Phases("Zone"), (PhaseList{"enter", "stay", "stay", "stay"}));

  Journal().clear();
  box->SetEnabled(false);
  EXPECT_TRUE(Journal().empty()) << "nothing is called from inside the switch";
  Steps(1);
  EXPECT_EQ(Journal(), (std::vector<Heard>{{"Zone", "exit", "Visitor", 5}, {"Visitor", "exit", "Zone", 5}}));
  Steps(2);
  EXPECT_EQ(Journal().size(), 2u);

  box->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(Phases("Zone"), (PhaseList{"exit", "enter"}));

  // Deactivating the object: the zone hears the exit; the inactive object's components do not.
  Journal().clear();
  visitor.GetGameObject().SetActive(false);
  Steps(1);
  EXPECT_EQ(Journal(), (std::vector<Heard>{{"Zone", "exit", "Visitor", 9}}));
  EXPECT_EQ(physics.TriggerOverlapCount(), 0u);
}

TEST_F(TriggerTest, DestroyingAColliderInsideGivesItsExitWhileItStillExists) {
  Zone("Zone", {0, 0}, {4, 4});
  Rigidbody2D& visitor = Body("Visitor", {0, 0});
  Body("Other", {1.2f, 0});
  Steps(2);
  const int bodies = physics.BodyCount();
  std::string exitedWith;
  world.FindByPath("Zone")->GetComponent<TriggerProbe>()->onHeard = [&](const char* phase,
                                                                        Collider2D& other) {
    if (std::string(phase) == "exit") exitedWith = other.GetGameObject().Name() + " " + other.TypeName();
  };
  Journal().clear();
  Destroy(visitor.GetGameObject());
  // Queued for destruction, it has left the simulation by the next step: the exit comes there,
  // while it still exists, and no stay after it.
  Steps(1);
  PhaseList zoneHeard;
  for (const Heard& h : HeardBy("Zone")) zoneHeard.push_back(h.phase + " " + h.other);
  EXPECT_EQ(zoneHeard, (PhaseList{"exit Visitor", "stay Other"}));
  EXPECT_EQ(exitedWith.substr(0, 7), "Visitor");
  EXPECT_EQ(physics.BodyCount(), bodies - 1) << "its body went with it";

  // Destroying the zone: the visitor left inside hears the exit.
  Journal().clear();
  Destroy(*world.FindByPath("Zone"));
  Steps(1);
  EXPECT_EQ(Phases("Other"), (PhaseList{"exit"}));
  Steps(3);
  EXPECT_EQ(Phases("Other"), (PhaseList{"exit"}));
  EXPECT_EQ(physics.BodyCount(), 1);
}

// Destroys find their pairs by collider: pairs that began after an earlier destroy are found too,
// each exit goes out once, and an overlap that goes on is left alone.
TEST_F(TriggerTest, DestroysOneAfterAnotherEachGiveTheirOwnExitOnce) {
  Zone("Zone", {0, 0}, {4, 4});
  Rigidbody2D& first = Body("First", {0, 0});
  Body("Stays", {1.2f, 0});
  Steps(2);
  Journal().clear();
  Destroy(first.GetGameObject());
  Steps(1);
  Rigidbody2D& second = Body("Second", {-1.2f, 0});
  Steps(2);
  Destroy(second.GetGameObject());
  Steps(2);
  PhaseList zoneHeard;
  for (const Heard& h : HeardBy("Zone"))
    if (h.phase != "stay") zoneHeard.push_back(h.phase + " " + h.other);
  EXPECT_EQ(zoneHeard, (PhaseList{"exit First", "enter Second", "exit Second"}));
  EXPECT_EQ(Phases("Stays"), PhaseList(5, "stay"));
  EXPECT_EQ(physics.TriggerOverlapCount(), 1u);
}

TEST_F(TriggerTest, HooksMaySwitchOffOrDestroyWhatTheyHear) {
  // A token that vanishes when it is touched: both sides hear the enter, then both the exit.
  BoxCollider2D& token = Zone("Token", {0, 0}, {1, 1});
  token.GetGameObject().GetComponent<TriggerProbe>()->onHeard = [&token](const char* phase, Collider2D&) {
    if (std::string(phase) == "enter") {
      token.SetEnabled(false);
      token.GetGameObject().SetActive(false);
    }
  };
  Body("Player", {0, 0});
  Steps(3);
  EXPECT_EQ(Journal(), (std::vector<Heard>{{"Token", "enter", "Player", 1},
                                           {"Player", "enter", "Token", 1},
                                           {"Player", "exit", "Token", 1}}));

  // A zone that asks to destroy its visitor at once (it goes at the end of the frame): the visitor
  // hears nothing more and no hook ever sees a freed collider.
  Journal().clear();
  Zone("Shredder", {10, 0}, {4, 2});
  Rigidbody2D& victim = Body("Victim", {10, 0});
  Body("Bystander", {11.2f, 0});
  GameObject* victimObject = &victim.GetGameObject();
  world.FindByPath("Shredder")->GetComponent<TriggerProbe>()->onHeard = [&](const char* phase,
                                                                            Collider2D& other) {
    if (std::string(phase) == "enter" && other.GetGameObject().Name() == "Victim")
      world.DestroyImmediate(*victimObject);
  };
  Steps(3);
  const PhaseList shredder = Phases("Shredder");
  EXPECT_EQ(std::count(shredder.begin(), shredder.end(), "enter"), 2);
  EXPECT_EQ(HeardBy("Victim").size(), 0u);
  EXPECT_EQ(Phases("Bystander"), (PhaseList{"enter", "stay", "stay"}));

  // Two zones reached in the same step, each switching its visitor's collider off on the enter:
  // the zone whose enter comes second hears nothing, and no overlap outlives the collider.
  Journal().clear();
  Rigidbody2D& runner = Body("Runner", {20, 0});
  auto& runnerBox = *runner.GetGameObject().GetComponent<BoxCollider2D>();
  for (const float x : {19.5f, 20.5f}) {
    Zone(x < 20 ? "Left" : "Right", {x, 0}, {2, 2}).GetGameObject().GetComponent<TriggerProbe>()->onHeard =
        [&runnerBox](const char* phase, Collider2D&) {
          if (std::string(phase) == "enter") runnerBox.SetEnabled(false);
        };
  }
  Steps(3);
  EXPECT_EQ(HeardBy("Left").size() + HeardBy("Right").size(), 2u) << "one enter and its exit";
  EXPECT_EQ(Phases("Runner"), (PhaseList{"enter", "exit"}));
}

TEST_F(TriggerTest, NoFixedStepAndNoTriggerCallbackAtTimeScaleZero) {
  Zone("Zone", {0, 0}, {4, 4});
  Rigidbody2D& visitor = Body("Visitor", {0, 0}, 1);
  auto& counter = visitor.GetGameObject().AddComponent<CountFixedUpdates>();
  Steps(2);
  ASSERT_EQ(Phases("Visitor"), (PhaseList{"enter", "stay"}));
  const uint64_t steps = physics.StepCount();
  const Vec2 at = visitor.Position();
  const int fixedUpdates = counter.count;

  Time::SetTimeScale(0);
  for (int frame = 0; frame < 120; ++frame) world.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(physics.StepCount(), steps);
  EXPECT_EQ(counter.count, fixedUpdates);
  EXPECT_EQ(Journal().size(), 4u) << "no stays while time stands";
  EXPECT_EQ(visitor.Position(), at);

  Time::SetTimeScale(1);
  world.RunFrame(0.02f);
  EXPECT_EQ(physics.StepCount(), steps + 1);
  EXPECT_EQ(Phases("Visitor").back(), "stay");
}

TEST_F(TriggerTest, ZoneMovedByCodeOntoABodyEntersAtTheNextStep) {
  BoxCollider2D& zone = Zone("Zone", {50, 0}, {2, 2});
  Body("Resting", {0, 0});
  Steps(2);
  EXPECT_TRUE(Journal().empty());
  zone.GetTransform().SetPosition({1.2f, 0, 0});
  Steps(1);
  EXPECT_EQ(Phases("Zone"), (PhaseList{"enter"}));
  // Growing the zone remakes its shape; the overlap goes on without a new enter.
  zone.SetSize({3, 3});
  Steps(1);
  EXPECT_EQ(Phases("Zone"), (PhaseList{"enter", "stay"}));
  zone.GetTransform().SetLocalScale({0.1f, 0.1f, 1});  // shrinks away from the body
  Steps(1);
  EXPECT_EQ(Phases("Zone"), (PhaseList{"enter", "stay", "exit"}));
}

TEST_F(TriggerTest, ZonesReachBodiesThatHaveFallenAsleep) {
  Rigidbody2D& sleeper = Body("Sleeper", {0, 0});
  BoxCollider2D& chaser = Zone("Chaser", {30, 0}, {2, 2});
  BoxCollider2D& hidden = Zone("Hidden", {-0.5f, 0}, {1, 1});
  hidden.SetEnabled(false);
  Steps(60);
  ASSERT_TRUE(sleeper.IsSleeping());

  // A zone moved by code onto the sleeping body.
  chaser.GetTransform().SetPosition({0.5f, 0, 0});
  Steps(1);
  EXPECT_EQ(Phases("Chaser"), (PhaseList{"enter"}));
  // A zone switched on around it.
  Steps(60);
  ASSERT_TRUE(sleeper.IsSleeping());
  hidden.SetEnabled(true);
  Steps(1);
  EXPECT_EQ(Phases("Hidden"), (PhaseList{"enter"}));
  // A zone remade around it: the overlap goes on.
  Steps(60);
  ASSERT_TRUE(sleeper.IsSleeping());
  Journal().clear();
  hidden.SetSize({1.5f, 1.5f});
  Steps(2);
  EXPECT_EQ(Phases("Hidden"), (PhaseList{"stay", "stay"}));
}

// As Box2D leaves a contact of sleepers alone, an overlap whose bodies all sleep has no stay; it
// goes on (no exit, no new enter) and its stays come back once a body wakes.
TEST_F(TriggerTest, AnOverlapOfSleepersHasNoStaysUntilABodyWakes) {
  Rigidbody2D& sleeper = Body("Sleeper", {0, 0});
  Zone("Zone", {0, 0}, {3, 3});
  Steps(60);
  ASSERT_TRUE(sleeper.IsSleeping());
  Journal().clear();
  Steps(5);
  EXPECT_EQ(Phases("Zone"), PhaseList{});
  EXPECT_EQ(Phases("Sleeper"), PhaseList{});
  EXPECT_EQ(physics.TriggerOverlapCount(), 1u);
  sleeper.WakeUp();
  Steps(2);
  EXPECT_EQ(Phases("Zone"), (PhaseList{"stay", "stay"}));
  EXPECT_EQ(Phases("Sleeper"), (PhaseList{"stay", "stay"}));
}

TEST_F(TriggerTest, StaysReachAListenerThatJoinsOrIsSwitchedOnLater) {
  Zone("Zone", {0, 0}, {4, 4});
  // A visitor with nothing that listens, and one whose listener starts switched off.
  GameObject& quiet = Make("Quiet", {-1, 0});
  quiet.AddComponent<Rigidbody2D>().SetGravityScale(0);
  quiet.AddComponent<BoxCollider2D>();
  Rigidbody2D& late = Body("Late", {1, 0});
  auto& probe = *late.GetGameObject().GetComponent<TriggerProbe>();
  probe.SetEnabled(false);
  Steps(3);
  EXPECT_TRUE(Phases("Quiet").empty());
  EXPECT_TRUE(Phases("Late").empty());

  quiet.AddComponent<TriggerProbe>();
  probe.SetEnabled(true);
  Steps(2);
  EXPECT_EQ(Phases("Quiet"), (PhaseList{"stay", "stay"}));
  EXPECT_EQ(Phases("Late"), (PhaseList{"stay", "stay"}));
}

// More overlaps than the pair index first has room for, ended all at once and begun again.
TEST_F(TriggerTest, HundredsOfVisitorsOfOneZoneEachEnterStayAndExitOnce) {
  Zone("Zone", {0, 0}, {60, 40});
  std::vector<Rigidbody2D*> visitors;
  for (int i = 0; i < 300; ++i)
    visitors.push_back(&Body(std::to_string(i), {-28.5f + 2.0f * static_cast<float>(i % 30),
                                                 -18.5f + 4.0f * static_cast<float>(i / 30)}));
  const auto count = [](const std::string& phase) {
    return std::count_if(Journal().begin(), Journal().end(),
                         [&](const Heard& h) { return h.listener == "Zone" && h.phase == phase; });
  };
  Steps(2);
  EXPECT_EQ(count("enter"), 300);
  EXPECT_EQ(count("stay"), 300);
  EXPECT_EQ(physics.TriggerOverlapCount(), 300u);
  const auto shift = [](Rigidbody2D& v, float dy) {
    v.GetTransform().SetPosition({v.Position().x, v.Position().y + dy, 0});
  };
  for (Rigidbody2D* v : visitors) shift(*v, 100);
  Steps(1);
  EXPECT_EQ(count("exit"), 300);
  EXPECT_EQ(physics.TriggerOverlapCount(), 0u);
  for (Rigidbody2D* v : visitors) shift(*v, -100);
  Steps(2);
  EXPECT_EQ(count("enter"), 600);
  EXPECT_EQ(count("stay"), 600);
  EXPECT_EQ(count("exit"), 300);
  for (size_t i = 0; i < visitors.size(); ++i)
    EXPECT_EQ(Phases(visitors[i]->GetGameObject().Name()),
              (PhaseList{"enter", "stay", "exit", "enter", "stay"}))
        << i;
}

// Destroying at once is refused inside a trigger hook (the zone goes at the end of the frame), and
// the rest of that object hears nothing.
TEST_F(TriggerTest, ZoneThatDestroysItselfAtOnceInItsEnter) {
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
