#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/player/FloorBasic.h"
#include "game/player/FloorData.h"
#include "game/player/PhysicObject.h"
#include "tests/support/GameWorld.h"

using engine::Vec2;

namespace {

// The base behaviour, with every call counted.
class CountingFloor final : public FloorData {
 public:
  int enters = 0, exits = 0, steps = 0;
  void OnEnter(PhysicObject& obj) override {
    ++enters;
    FloorData::OnEnter(obj);
  }
  void OnExit(PhysicObject& obj) override {
    ++exits;
    FloorData::OnExit(obj);
  }
  // The base is not called here, so the step count is the only thing this override changes.
  void OnFixedUpdate(PhysicObject&) override { ++steps; }
};

// Compared exactly, without a tolerance: the drags are expected to arrive on the body as the very
// values that were configured.
struct Drags {
  float linear, angular;
  bool operator==(const Drags&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Drags& d) {
  return os << "(" << d.linear << ", " << d.angular << ")";
}

// The three pairs differ in both numbers, so one comparison tells which source set the drags last.
constexpr Drags kDefault{0.5f, 0.25f};
constexpr Drags kIce{0.01f, 0.02f};
constexpr Drags kMud{6, 8};

class FloorTest : public ::testing::Test {
 protected:
  // A static trigger zone 4 wide and 4 high.
  FloorBasic& Floor(const std::string& name, float x, Drags drags) {
    engine::GameObject& o = engine::CreateObject(name);
    o.GetTransform().SetPosition({x, 0, 0});
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.SetSize({4, 4});
    box.SetIsTrigger(true);
    // Each floor has a data object of its own, so the counts of two floors in one test never mix.
    auto data = std::make_shared<CountingFloor>();
    data->drag = drags.linear;
    data->angularDrag = drags.angular;
    auto& floor = o.AddComponent<FloorBasic>();
    floor.floorData = engine::AssetRef<FloorData>(data);
    return floor;
  }
  // The cast holds because Floor() gives its floors a CountingFloor. It reads through the floor,
  // so it can't be used once the floor is destroyed.
  static CountingFloor& Counts(FloorBasic& floor) { return static_cast<CountingFloor&>(*floor.floorData); }

  // A dynamic body without gravity, teleported by the tests; its template drags differ from its
  // defaults, which the PhysicObject sets on start.
  PhysicObject& Body(const std::string& name, float x) {
    engine::GameObject& o = engine::CreateObject(name);
    o.GetTransform().SetPosition({x, 0, 0});
    auto& rb = o.AddComponent<engine::Rigidbody2D>();
    rb.SetGravityScale(0);
    rb.SetLinearDrag(3);
    // Reaches 0.25 to each side of the centre. At x = 1.5 it covers 1.25 to 1.75, which lies
    // inside a zone at 0 (-2 to 2) and also inside one at 3 (1 to 5).
    o.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 0.5f});
    auto& obj = o.AddComponent<PhysicObject>();
    // Set before the first frame, because the start of the PhysicObject is what copies them to the
    // body.
    obj.defaultDrag = kDefault.linear;
    obj.defaultAngularDrag = kDefault.angular;
    return obj;
  }
  static void MoveTo(PhysicObject& obj, float x) { obj.GetTransform().SetPosition({x, 0, 0}); }
  static Drags DragsOf(const PhysicObject& obj) {
    return {obj.Body()->LinearDrag(), obj.Body()->AngularDrag()};
  }

  // Frames of exactly one physics step: floor steps, then Box2D, then the trigger callbacks.
  void Step(int n = 1) { game.RunFrames(n, engine::Time::FixedDeltaTime()); }

  GameWorld game;
};

TEST_F(FloorTest, DragsChangeAtTheFloorsNextStepAndAgainAfterReentry) {
  FloorBasic& ice = Floor("Ice", 0, kIce);
  PhysicObject& box = Body("Box", 10);
  Step();
  EXPECT_EQ(DragsOf(box), kDefault);  // the template's drags were replaced on start

  MoveTo(box, 0);
  Step();  // entered in this step's callbacks: listed, nothing applied yet
  ASSERT_EQ(ice.onFloorObject.size(), 1u);
  EXPECT_EQ(DragsOf(box), kDefault);
  EXPECT_EQ(box.CurrentFloor(), nullptr);
  Step();
  EXPECT_EQ(DragsOf(box), kIce);
  EXPECT_EQ(box.CurrentFloor(), &ice);
  EXPECT_EQ(Counts(ice).steps, 0);  // not in the step that claimed it
  Step(3);
  EXPECT_EQ(Counts(ice).steps, 3);

  MoveTo(box, 10);
  // One step is enough here: the exit callback itself restores the defaults and gives up the
  // claim.
  Step();
  EXPECT_EQ(DragsOf(box), kDefault);
  EXPECT_EQ(box.CurrentFloor(), nullptr);
  EXPECT_TRUE(ice.onFloorObject.empty());

  MoveTo(box, 0);
  Step(2);
  EXPECT_EQ(DragsOf(box), kIce);
  EXPECT_EQ(Counts(ice).enters, 2);
  EXPECT_EQ(Counts(ice).exits, 1);
}

TEST_F(FloorTest, ClaimPassesFromAToBOnlyAfterLeavingA) {
  FloorBasic& a = Floor("A", 0, kIce);  // -2 .. 2
  FloorBasic& b = Floor("B", 3, kMud);  //  1 .. 5
  PhysicObject& box = Body("Box", -1);
  Step(2);
  ASSERT_EQ(DragsOf(box), kIce);

  MoveTo(box, 1.5f);  // on both
  Step(3);
  EXPECT_EQ(b.onFloorObject.size(), 1u);
  EXPECT_EQ(DragsOf(box), kIce);
  EXPECT_EQ(box.CurrentFloor(), &a);
  // B lists the body but runs no step for it while A holds the claim.
  EXPECT_EQ(Counts(b).steps, 0);

  MoveTo(box, 4);  // leaves A
  Step();
  EXPECT_EQ(DragsOf(box), kDefault);
  EXPECT_EQ(box.CurrentFloor(), nullptr);
  // B listed the body long ago, so it claims it in its next step without a new entry.
  Step();
  EXPECT_EQ(DragsOf(box), kMud);
  EXPECT_EQ(box.CurrentFloor(), &b);
}

TEST_F(FloorTest, LeavingAFloorWithoutTheClaimStillRestoresTheDefaults) {
  FloorBasic& a = Floor("A", 0, kIce);
  Floor("B", 3, kMud);
  PhysicObject& box = Body("Box", -1);
  Step(2);
  MoveTo(box, 1.5f);
  Step(2);
  ASSERT_EQ(DragsOf(box), kIce);

  MoveTo(box, -1);  // leaves B, still on A
  Step();
  // An exit resets the drags whoever holds the claim: leaving B takes the body from A's 0.01 and
  // 0.02 back to 0.5 and 0.25.
  EXPECT_EQ(DragsOf(box), kDefault);
  Step(3);  // A keeps the claim and does not apply its drags again
  EXPECT_EQ(DragsOf(box), kDefault);
  EXPECT_EQ(box.CurrentFloor(), &a);
}

TEST_F(FloorTest, ADestroyedBodyLeavesTheListAtTheNextStepWithoutOnExit) {
  FloorBasic& ice = Floor("Ice", 0, kIce);
  PhysicObject& box = Body("Box", 0);
  Step(2);
  ASSERT_EQ(box.CurrentFloor(), &ice);

  engine::Destroy(box.GetGameObject());
  Step();  // destroyed at the end of this frame
  // The body was still alive when the floor stepped in the frame before; only this step finds the
  // entry dead and drops it.
  Step();
  EXPECT_TRUE(ice.onFloorObject.empty());
  EXPECT_EQ(Counts(ice).exits, 0);
}

TEST_F(FloorTest, ADestroyedFloorRestoresItsBodiesAndFreesThemForAnother) {
  FloorBasic& a = Floor("A", 0, kIce);
  FloorBasic& b = Floor("B", 3, kMud);
  PhysicObject& box = Body("Box", -1);
  PhysicObject& other = Body("Other", 1.5f);  // on both, claimed by A (A steps first)
  PhysicObject& late = Body("Late", 4.5f);    // on B alone, claimed by B
  Step(2);
  MoveTo(late, 1.5f);  // now A lists it too, but B keeps the claim
  Step(2);
  ASSERT_EQ(DragsOf(other), kIce);
  ASSERT_EQ(late.CurrentFloor(), &b);
  std::shared_ptr<engine::DataAsset> iceData = a.floorData.Slot();

  engine::Destroy(a.GetGameObject());
  Step();
  EXPECT_EQ(DragsOf(box), kDefault);
  EXPECT_EQ(box.CurrentFloor(), nullptr);
  EXPECT_EQ(static_cast<CountingFloor&>(*iceData).exits, 2) << "only the bodies it claimed";
  EXPECT_EQ(DragsOf(late), kMud) << "a body another floor claims keeps that floor's drags";
  EXPECT_EQ(late.CurrentFloor(), &b);
  Step();
  EXPECT_EQ(DragsOf(other), kMud);
}

TEST_F(FloorTest, ABodyWithTwoCollidersIsListedOnceAndLeavesWithEitherCollider) {
  FloorBasic& ice = Floor("Ice", 0, kIce);
  PhysicObject& box = Body("Box", -0.5f);
  auto& second = box.GetGameObject().AddComponent<engine::BoxCollider2D>();
  second.SetSize({0.5f, 0.5f});
  // With the body at -0.5 this collider covers 0.75 to 1.25. At 1 it covers 2.25 to 2.75, past the
  // zone's edge at 2, while the first covers 0.75 to 1.25.
  second.SetOffset({1.5f, 0});  // both inside at -0.5
  Step(2);
  EXPECT_EQ(ice.onFloorObject.size(), 1u);
  ASSERT_EQ(DragsOf(box), kIce);

  MoveTo(box, 1);  // the second collider leaves, the first stays inside
  Step();
  EXPECT_TRUE(ice.onFloorObject.empty());
  EXPECT_EQ(DragsOf(box), kDefault);
  // The collider that stayed inside sends no new entry, so the body is not listed again.
  Step(3);
  EXPECT_TRUE(ice.onFloorObject.empty());

  MoveTo(box, -0.5f);  // the second enters anew
  Step(2);
  EXPECT_EQ(ice.onFloorObject.size(), 1u);
  EXPECT_EQ(DragsOf(box), kIce);
}

TEST_F(FloorTest, AColliderOnAChildOfThePhysicObjectIsIgnored) {
  FloorBasic& ice = Floor("Ice", 0, kIce);
  PhysicObject& box = Body("Box", 10);
  engine::GameObject& child = engine::CreateObject("Foot", &box.GetTransform());
  // Parent at 10 plus -10 puts the child at 0, in the middle of the zone, while the PhysicObject
  // itself stays far outside.
  child.GetTransform().SetLocalPosition({-10, 0, 0});
  child.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 0.5f});
  Step(3);
  EXPECT_TRUE(ice.onFloorObject.empty());
  EXPECT_EQ(DragsOf(box), kDefault);
}

TEST_F(FloorTest, FloorDataIsADataAssetOfTheGame) {
  const auto mud = engine::Assets::LoadAs<FloorData>("data/floors/Mud");
  ASSERT_NE(mud, nullptr);
  EXPECT_GT(mud->drag, 0);
  EXPECT_GT(mud->angularDrag, 0);
  const auto ice = engine::Assets::LoadAs<FloorData>("data/floors/Ice");
  ASSERT_NE(ice, nullptr);
  // Ice in the game's data has no linear drag at all, unlike the 0.01 of kIce, which belongs to
  // these tests alone.
  EXPECT_EQ(ice->drag, 0);
}

}  // namespace
