#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Gizmos.h"
#include "game/level/MovePath.h"
#include "tests/support/GameWorld.h"
#include "tests/support/NearAssertions.h"

using engine::Quat;
using engine::Vec3;

namespace {

class MovePathTest : public ::testing::Test {
 protected:
  // A mover with markers at `at`, moving a fresh object from its first frame on.
  MovePath& Mover(const std::vector<Vec3>& at, PathMode mode, float moveTime, bool looping = false) {
    engine::GameObject& o = engine::CreateObject("Path");
    auto& path = o.AddComponent<MovePath>();
    // The order in which the markers are added is the order in which the curve uses them.
    for (size_t i = 0; i < at.size(); ++i) {
      std::string name = "P";
      name += std::to_string(i);
      engine::GameObject& marker = engine::CreateObject(name, &o.GetTransform());
      marker.GetTransform().SetPosition(at[i]);
      path.paths.emplace_back(&marker.GetTransform());
    }
    path.pathMode = mode;
    path.steps = 4;
    path.looping = looping;
    path.autoTurning = false;
    moved = &engine::CreateObject("Moved");
    // A place off the paths used here, so an object that was not moved can be told from one set on
    // the first point. The platform test puts its object elsewhere before the first frame.
    moved->GetTransform().SetPosition({-7, -7, 0});
    path.autoMovingObject = moved;
    path.StartMove(*moved, moveTime);  // sets the private moveTime that Start hands on
    return path;
  }
  [[nodiscard]] Vec3 Position() const { return moved->GetTransform().Position(); }
  void Frame(float delta = 0.5f) { game.RunFrames(1, delta); }

  GameWorld game;
  // Points at the object made by the latest Mover call; a second call replaces it.
  engine::GameObject* moved = nullptr;
};

// Four evenly spaced control points make the Bezier curve run at constant speed, so x is simply 3
// t.
const std::vector<Vec3> kStraight = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};

// Half-second frames are longer than the longest frame physics catches up on (0.25 s): a kinematic
// body still keeps the frame's pace, as a plain object does, to within the physics step its
// progress is counted in.
TEST_F(MovePathTest, ProgressRunsOnceToTheEndWithoutLoopingForAPlainObjectAndAKinematicBody) {
  for (const bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic ? "kinematic body" : "plain object");
    MovePath& path = Mover(kStraight, PathMode::Bezier, 4);
    engine::Rigidbody2D* body = nullptr;
    const float tolerance = kinematic ? 3 * engine::Time::FixedDeltaTime() / 4 : 1e-5f;
    if (kinematic) {
      body = &moved->AddComponent<engine::Rigidbody2D>();
      body->SetBodyType(engine::RigidbodyType2D::Kinematic);
      moved->AddComponent<engine::BoxCollider2D>();
    }
    for (int k = 1; k <= 8; ++k) {
      Frame();
      EXPECT_TRUE(Near(Position(), {3 * 0.125f * static_cast<float>(k), 0, 0}, tolerance)) << "frame " << k;
    }
    Frame();
    Frame();
    EXPECT_TRUE(Near(Position(), {3, 0, 0}));
    EXPECT_LE(path.moveTimer, 0);
    // The body itself got there through its steps, not only its Transform.
    if (body) {
      EXPECT_TRUE(Near(body->WorldCenterOfMass(), engine::Vec2{3, 0}));
    }
    engine::Destroy(path.GetGameObject());
    engine::Destroy(*moved);
    Frame();
  }
}

// 0.5 s frames end the 4 s traversal exactly; 1.5 s frames end it 0.5 s beyond, and that overshoot
// is dropped: the next traversal starts from the whole move time again.
TEST_F(MovePathTest, LoopingRearmsTheTimerAfterTheLastPointDroppingTheOvershoot) {
  struct Case {
    float frame;
    int framesToTheEnd;
    float xAfterTheNext;  // 3 x (the frame / 4 s)
  };
  for (const Case c : {Case{0.5f, 8, 0.375f}, Case{1.5f, 3, 1.125f}}) {
    SCOPED_TRACE(c.frame);
    MovePath& path = Mover(kStraight, PathMode::Bezier, 4, true);
    for (int k = 0; k < c.framesToTheEnd; ++k) Frame(c.frame);
    EXPECT_TRUE(Near(Position(), {3, 0, 0})) << "on the last point";
    EXPECT_FLOAT_EQ(path.moveTimer, 4);
    Frame(c.frame);
    EXPECT_TRUE(Near(Position(), {c.xAfterTheNext, 0, 0}));
  }
}

TEST_F(MovePathTest, SpeedFactorScalesTimeZeroFreezesNegativeGoesBackAndHolds) {
  MovePath& path = Mover(kStraight, PathMode::Bezier, 4);
  Frame();
  Frame();  // t = 0.25
  // The timer through this test: two frames take it from 4 to 3, factor 0 holds it there, factor 2
  // takes off a whole second to give 2, and factor -1 adds 0.5 to give 2.5, where x = 3 (1 - 2.5 /
  // 4) = 1.125.
  path.moveSpeedFactor = 0;
  Frame();
  EXPECT_TRUE(Near(Position(), {0.75f, 0, 0}));
  path.moveSpeedFactor = 2;
  Frame();  // t = 0.5
  EXPECT_TRUE(Near(Position(), {1.5f, 0, 0}));
  path.moveSpeedFactor = -1;
  Frame();
  EXPECT_TRUE(Near(Position(), {1.125f, 0, 0}));
  // Six more backward frames bring the timer from 2.5 to 5.5. Progress would be negative beyond 4,
  // so the position is held at the start of the curve.
  for (int k = 0; k < 6; ++k) Frame();
  EXPECT_TRUE(Near(Position(), {0, 0, 0}));  // stays on the first point
  EXPECT_FLOAT_EQ(path.moveTimer, 5.5f);     // while the timer keeps growing
}

TEST_F(MovePathTest, StartMoveWithATimeSetsBothWithoutKeepsTheTime) {
  MovePath& path = Mover(kStraight, PathMode::Bezier, 10);
  engine::GameObject& other = engine::CreateObject("Other");
  path.StartMove(other, 3);
  EXPECT_FLOAT_EQ(path.MoveTime(), 3);
  EXPECT_FLOAT_EQ(path.moveTimer, 3);
  EXPECT_EQ(path.TransformToMove(), &other.GetTransform());
  // Moved away from the full time so that the call below visibly re-arms it.
  path.moveTimer = 1;
  path.StartMove(*moved);
  EXPECT_FLOAT_EQ(path.MoveTime(), 3);
  EXPECT_FLOAT_EQ(path.moveTimer, 3);
  EXPECT_EQ(path.TransformToMove(), &moved->GetTransform());

  // Bound to a designer event, it moves the object of the event's component.
  const engine::BindableMethod* bound = path.Type()->FindMethod("StartMove");
  ASSERT_NE(bound, nullptr);
  path.moveTimer = 0;
  // The event passes a transform and no time, so the move time of 3 set earlier is kept and the
  // timer is filled from it.
  bound->call(path, engine::BindValue{&other.GetTransform()});
  EXPECT_EQ(path.TransformToMove(), &other.GetTransform());
  EXPECT_FLOAT_EQ(path.moveTimer, 3);
}

TEST_F(MovePathTest, TurningFollowsTheFrameComposedWithTheDirection) {
  MovePath& path = Mover(kStraight, PathMode::Bezier, 4);
  // A straight path has the same frame along its whole length, so the base rotation is constant
  // and the changes below come from the direction transform.
  path.autoTurning = true;
  engine::GameObject& dir = engine::CreateObject("Dir");
  Frame();
  EXPECT_TRUE(SameRotation(moved->GetTransform().LocalRotation(), {-0.5f, 0.5f, 0.5f, 0.5f}));

  path.moveTransformDir = &dir.GetTransform();  // identity: the same rotation
  Frame();
  EXPECT_TRUE(SameRotation(moved->GetTransform().LocalRotation(), {-0.5f, 0.5f, 0.5f, 0.5f}));

  const Quat r = Quat::FromZ(30);
  dir.GetTransform().SetRotation(r);
  Frame();
  // The order of the product matters: the curve's frame stands on the left and the direction on
  // the right, and the two do not commute.
  EXPECT_TRUE(SameRotation(moved->GetTransform().LocalRotation(), Quat{-0.5f, 0.5f, 0.5f, 0.5f} * r));

  path.autoTurning = false;
  moved->GetTransform().SetLocalRotation(Quat::FromZ(5));
  Frame();
  // Compared exactly: with turning off the path still moves the object but leaves its rotation
  // untouched.
  EXPECT_EQ(moved->GetTransform().LocalRotation(), Quat::FromZ(5));
}

// Under a moved, turned parent: the object stands on the path in world space, its turn is the
// frame's in the parent's space, composed with the direction object's world rotation.
TEST_F(MovePathTest, UnderAParentThePositionIsTheWorldsAndTheTurnIsInTheParentsSpace) {
  MovePath& path = Mover(kStraight, PathMode::Bezier, 4);
  path.autoTurning = true;
  engine::GameObject& parent = engine::CreateObject("Parent");
  parent.GetTransform().SetPositionAndRotation({5, 5, 0}, Quat::FromZ(90));
  moved->GetTransform().SetParent(&parent.GetTransform(), true);
  engine::GameObject& turned = engine::CreateObject("Turned");
  turned.GetTransform().SetRotation(Quat::FromZ(20));
  engine::GameObject& dir = engine::CreateObject("Dir", &turned.GetTransform());
  dir.GetTransform().SetLocalRotation(Quat::FromZ(10));
  path.moveTransformDir = &dir.GetTransform();
  Frame();
  EXPECT_TRUE(Near(Position(), {0.375f, 0, 0}));
  EXPECT_TRUE(SameRotation(moved->GetTransform().LocalRotation(), Quat{-0.5f, 0.5f, 0.5f, 0.5f} * Quat::FromZ(30)));
}

TEST_F(MovePathTest, RotationsFromCurveFramesAreSetAtUnitLength) {
  // Markers off the view plane bend the frames out of it; their quaternions are then not unit.
  const std::vector<Vec3> bend = {{0, 0, 0}, {1, 0, 1}, {2, 1, -1}, {3, 1, 0}, {4, 0, 0}};
  MovePath& path = Mover(bend, PathMode::CRspline, 2);
  path.autoTurning = true;
  Frame(0.01f);  // Start samples the curve
  bool someRawFrameIsNotUnit = false;
  for (float t = 0; t <= 1; t += 0.05f) {
    const Quat raw = Curves::LerpOrientation(*path.points, t);
    someRawFrameIsNotUnit |= std::fabs(Quat::Dot(raw, raw) - 1) > 1e-3f;
  }
  // A precondition of the test. If the raw interpolated frames were already of unit length, the
  // loop below would pass even without any normalizing.
  ASSERT_TRUE(someRawFrameIsNotUnit);
  for (int k = 0; k < 10; ++k) {
    Frame(0.2f);
    const Quat q = moved->GetTransform().LocalRotation();
    EXPECT_NEAR(Quat::Dot(q, q), 1, 1e-5f) << "frame " << k;
  }
}

TEST_F(MovePathTest, DirectModeFollowsTheMarkersAsAPolyline) {
  // Both segments are 2 long and the move lasts 2 s, so the corner falls exactly on the second
  // frame.
  Mover({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, PathMode::Direct, 2);
  Frame();  // t = 0.25: half way along the first segment
  EXPECT_TRUE(Near(Position(), {1, 0, 0}));
  Frame();
  EXPECT_TRUE(Near(Position(), {2, 0, 0}));
  Frame();
  EXPECT_TRUE(Near(Position(), {2, 1, 0}));
  Frame();
  EXPECT_TRUE(Near(Position(), {2, 2, 0}));
}

// Markers that give no curve: the object stays where it was, with one error line naming the
// mover (the curve style's own line comes once, from sampling on start).
TEST_F(MovePathTest, AnAbsentCurveLeavesTheObjectWhereItIsWithOneError) {
  struct Case {
    std::vector<Vec3> markers;
    PathMode mode;
  };
  // Each case has too few markers for its mode: two for Bezier, three for CRspline, and none or
  // one for Direct.
  const Case cases[] = {
      {{{0, 0, 0}, {1, 0, 0}}, PathMode::Bezier},
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, PathMode::CRspline},
      {{}, PathMode::Direct},
      {{{5, 5, 0}}, PathMode::Direct},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    Mover(c.markers, c.mode, 2);
    for (int k = 0; k < 5; ++k) Frame();
    EXPECT_TRUE(Near(Position(), {-7, -7, 0}));
    size_t named = 0;
    // Counts just the lines that name the mover, since sampling may log an error of its own. Five
    // frames with a count of one show that the error is not repeated per frame.
    for (const engine::LogEntry& e : log.Entries())
      if (e.level == engine::LogLevel::Error && e.text.find("MovePath on \"Path\"") != std::string::npos)
        ++named;
    EXPECT_EQ(named, 1u) << static_cast<int>(c.mode);
    EXPECT_FALSE(log.Contains("Lerped curve has zero point"));
    // The next case uses the same names, so this mover and its object are removed, and one more
    // frame is run, before the new pair is made.
    engine::Destroy(*moved);
    engine::Destroy(*engine::World::Get().FindByPath("Path"));
    Frame();
  }
}

TEST_F(MovePathTest, AMoveTimeOfZeroWithARunningTimerStaysIdleWithOneError) {
  engine::LogCapture log;
  MovePath& path = Mover(kStraight, PathMode::Bezier, 0);
  path.autoMovingObject = nullptr;  // Start would re-arm the timer from moveTime
  // Progress divides by the move time, which is zero here, so the running timer has to be ended
  // and not used. It is at or below zero afterwards, which keeps the path idle and the error
  // single.
  path.moveTimer = 5;               // as a level file can hold it
  for (int k = 0; k < 5; ++k) Frame();
  EXPECT_TRUE(Near(Position(), {-7, -7, 0}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MovePath on \"Path\""));
  EXPECT_LE(path.moveTimer, 0);
}

TEST_F(MovePathTest, GizmosResampleThePathAndMarkTheMarkers) {
  MovePath& path = Mover(kStraight, PathMode::Bezier, 4);
  Frame();
  // Moved after the curve was sampled, so the new end point can appear in the points only if
  // drawing the gizmos samples again.
  path.paths.back()->SetPosition({3, 3, 0});
  engine::Gizmos::BeginCollect();
  engine::World::Get().SendDrawGizmos();
  engine::Gizmos::EndCollect();
  EXPECT_TRUE(Near(path.points->back().V, {3, 3, 0}));

  size_t lines = 0, spheres = 0;
  for (const engine::GizmoCommand& g : engine::Gizmos::Commands()) {
    if (g.kind == engine::GizmoCommand::Kind::Line) {
      ++lines;
      EXPECT_EQ(g.color, (engine::Color{1, 0.92156863f, 0.015686275f, 1}));
    } else if (g.kind == engine::GizmoCommand::Kind::Sphere) {
      ++spheres;
      EXPECT_EQ(g.color, (engine::Color{0, 0, 1, 1}));
      EXPECT_FLOAT_EQ(g.radius, 0.2f);
    }
  }
  // Neighbouring points are joined by one line, so n points give n - 1 lines; the spheres stand
  // for the four markers.
  EXPECT_EQ(lines, path.points->size() - 1);
  EXPECT_EQ(spheres, 4u);
}

// A closed, smooth loop out to the right and back (two Bezier segments of 5 s each, equal tangents
// at both joints): gentle enough for friction to hold a box on a kinematic platform.
TEST_F(MovePathTest, ABoxOnAPlatformMovedByAPathRidesAlongThroughAWholeLoop) {
  // The two segments share the fourth marker, and the last marker equals the first, so re-arming
  // the timer does not make the platform jump from under the box.
  const std::vector<Vec3> loop = {{0, 0, 0},  {0, 1, 0},  {6, 1, 0}, {6, 0, 0},
                                  {6, -1, 0}, {0, -1, 0}, {0, 0, 0}};
  MovePath& path = Mover(loop, PathMode::Bezier, 10, true);
  path.steps = 50;
  moved->GetTransform().SetPosition({0, 0, 0});
  auto& body = moved->AddComponent<engine::Rigidbody2D>();
  body.SetBodyType(engine::RigidbodyType2D::Kinematic);
  // Half the platform's height plus half the box's is 0.25 + 0.25 = 0.5, so the box starts just
  // touching, and 0.5 is the height difference the loop below expects.
  moved->AddComponent<engine::BoxCollider2D>().SetSize({4, 0.5f});

  engine::GameObject& box = engine::CreateObject("Box");
  box.GetTransform().SetPosition({0.5f, 0.5f, 0});
  box.AddComponent<engine::Rigidbody2D>();
  box.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 0.5f});

  float farthest = 0;
  // 600 frames of 1/60 s are the 10 s of one whole loop.
  for (int frame = 0; frame < 600; ++frame) {
    Frame(1.0f / 60.0f);
    const Vec3 platform = moved->GetTransform().Position();
    const Vec3 rider = box.GetTransform().Position();
    farthest = std::max(farthest, platform.x);
    ASSERT_NEAR(rider.y - platform.y, 0.5f, 0.05f) << "frame " << frame;
    ASSERT_NEAR(rider.x - platform.x, 0.5f, 0.1f) << "frame " << frame;
  }
  // Without this a platform that stood still would pass the checks above.
  EXPECT_GT(farthest, 5.9f);
  EXPECT_TRUE(Near(moved->GetTransform().Position(), {0, 0, 0}, 0.05f));
}

}  // namespace
