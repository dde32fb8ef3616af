/*
 * Checks the Math3dArchived geometry helpers against values worked out by hand and against
 * identities such as undoing a rotation. Most tests call the static functions directly, while the
 * cubic solver, the cube root and the rotation speed are reached through a probe struct. Several
 * functions write their result through reference parameters and return whether it exists; the
 * tests reuse those variables between calls, so a result left over from an earlier call would show
 * up where zero is expected. Comparisons allow a small tolerance except where an exact value, such
 * as a reset to zero, is part of the contract.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Mat4.h"
#include "game/utils/Math3dArchived.h"
#include "tests/support/NearAssertions.h"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using VantleUtils::Math3dArchived;

// Forwards to three Math3dArchived functions and packs the solver's four output parameters into
// one value. The qualified name compiles only because VantleUtils already declares this struct.
struct VantleUtils::Math3dArchivedProbe {
  struct Roots {
    int n;
    float x1, x2, x3;
  };
  static Roots SolveCubic(float a, float b, float c, float d) {
    // The count starts at -1, which no case expects, so a solver path that forgets to set it fails
    // the comparison.
    Roots r{-1, 0, 0, 0};
    Math3dArchived::SolveCubic(a, b, c, d, r.n, r.x1, r.x2, r.x3);
    return r;
  }
  static float CubeRoot(float d) { return Math3dArchived::CubeRoot(d); }
  static Vec3 RotDiffToSpeedVec(Quat q, float dt) { return Math3dArchived::RotDiffToSpeedVec(q, dt); }
};
using Probe = VantleUtils::Math3dArchivedProbe;

TEST(Math3dArchived, SolveCubicByBranch) {
  const float nan = std::nanf("");
  struct Case {
    float a, b, c, d;
    int n;
    float x1, x2, x3;
  };
  // The order of the roots is part of the expectation: (x - 1)(x - 2)(x - 3) must give 3, 1, 2 in
  // that order. With one real root the other two slots must be not-a-number.
  const Case cases[] = {
      {1, -6, 11, -6, 3, 3, 1, 2},    // three distinct roots
      {2, -12, 22, -12, 3, 3, 1, 2},  // scaled: the same roots
      {1, 0, 0, -8, 1, 2, nan, nan},  // one real root
      {1, -3, 3, -1, 3, 1, 1, 1},     // triple root, D = 0
      // (x - 1)^2 (x + 2): D = 0 with a double root at 1 and a simple one at -2.
      {1, 0, -3, 2, 3, -2, 1, 1},
      // (x + 1)^2 (x - 2)
      {1, 0, -3, -2, 3, 2, -1, -1},
  };
  for (const Case& c : cases) {
    const Probe::Roots r = Probe::SolveCubic(c.a, c.b, c.c, c.d);
    EXPECT_EQ(r.n, c.n) << c.d;
    const float want[] = {c.x1, c.x2, c.x3};
    const float got[] = {r.x1, r.x2, r.x3};
    for (int i = 0; i < 3; ++i) {
      // Not-a-number is unequal to everything, itself included, so the unused slots need isnan;
      // EXPECT_NEAR would fail on them even when they are right.
      if (std::isnan(want[i])) {
        EXPECT_TRUE(std::isnan(got[i])) << c.d << " root " << i;
      } else {
        EXPECT_NEAR(got[i], want[i], 1e-4f) << c.d << " root " << i;
        // Puts the root back into the cubic. For 1, -6, 11, -6 at x = 3 this is ((3 - 6) * 3 + 11)
        // * 3 - 6 = 0. The tolerance is wider because an error in the root is multiplied by the
        // slope of the curve.
        EXPECT_NEAR(((c.a * got[i] + c.b) * got[i] + c.c) * got[i] + c.d, 0.0f, 1e-3f);
      }
    }
  }
  // std::pow of a negative base with a fractional exponent gives not-a-number, so a negative
  // argument needs its sign handled apart.
  EXPECT_NEAR(Probe::CubeRoot(-8), -2.0f, 1e-5f);
  EXPECT_NEAR(Probe::CubeRoot(27), 3.0f, 1e-5f);
  EXPECT_EQ(Probe::CubeRoot(0), 0.0f);
}

TEST(Math3dArchived, RotDiffToSpeedVecFoldsAngles) {
  // A turn of -90 degrees in 0.5 s is -180 degrees per second. Read as 270 degrees it would come
  // out as 540, hence the folding.
  EXPECT_TRUE(Near(Probe::RotDiffToSpeedVec(Quat::AngleAxis(-90, {0, 1, 0}), 0.5f), {0, -180, 0}, 1e-2f));
  // The 200 degrees fold to -160 and are divided by 2 s to give -80; 10 and 30 simply halve.
  EXPECT_TRUE(Near(Probe::RotDiffToSpeedVec(Quat::Euler(10, 200, 30), 2), {5, -80, 15}, 1e-2f));
}

TEST(Math3dArchived, SplinePointsAndLineIntersections) {
  // With four points the curve runs from the second to the third as the percentage goes from 0 to
  // 1. The outer two only shape it.
  const std::vector<Vec2> four = {{0, 0}, {1, 0}, {2, 1}, {3, 1}};
  EXPECT_TRUE(Near(Math3dArchived::GetPointOnSpline(0, four), four[1]));
  EXPECT_TRUE(Near(Math3dArchived::GetPointOnSpline(1, four), four[2]));
  const std::vector<Vec2> three = {{1, 1}, {2, 2}, {3, 3}};
  // Fewer than four points make no window, so the result is the zero vector, and the intersection
  // search below finds nothing.
  EXPECT_EQ(Math3dArchived::GetPointOnSpline(0.5f, three), Vec2{});
  const Vec2 line[] = {{0, 0.5f}, {1, 0.5f}};
  EXPECT_TRUE(Math3dArchived::GetLineSplineIntersections(line, three).empty());
  // A span of one point gives no direction for the line, so the answer is empty even though the
  // spline itself is valid.
  EXPECT_TRUE(Math3dArchived::GetLineSplineIntersections(std::span(line, 1), four).empty());

  // Five points make two windows, each taking half the percentage; the middle point is reached
  // at percentage 0.5.
  const std::vector<Vec2> hump = {{0, 0}, {1, 0}, {2, 2}, {3, 0}, {4, 0}};
  // The first window runs from (1, 0) to (2, 2) and the second from (2, 2) to (3, 0), so 0.5 falls
  // on the joint and 1 on the fourth point, not the last.
  EXPECT_TRUE(Near(Math3dArchived::GetPointOnSpline(0.5f, hump), hump[2]));
  EXPECT_TRUE(Near(Math3dArchived::GetPointOnSpline(1, hump), hump[3]));
  // A negative percentage extrapolates the first window rather than reading before the array.
  EXPECT_TRUE(std::isfinite(Math3dArchived::GetPointOnSpline(-0.2f, hump).x));

  // The horizontal line y = 1 crosses the hump once going up and once coming down.
  const Vec2 level[] = {{-5, 1}, {5, 1}};
  // The results are percentages along the spline, not coordinates; feeding them back to
  // GetPointOnSpline gives the crossing points.
  const std::vector<float> at = Math3dArchived::GetLineSplineIntersections(level, hump);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_LT(at[0], 0.5f);
  EXPECT_GT(at[1], 0.5f);
  for (float p : at) EXPECT_NEAR(Math3dArchived::GetPointOnSpline(p, hump).y, 1.0f, 1e-4f) << p;
  EXPECT_NEAR(at[0] + at[1], 1.0f, 1e-4f);  // the hump is symmetric about x = 2

  // A slanted line through the apex and beyond: every reported crossing lies on the line.
  const Vec2 slant[] = {{2, 2}, {3, 1.5f}};
  for (float p : Math3dArchived::GetLineSplineIntersections(slant, hump)) {
    const Vec2 q = Math3dArchived::GetPointOnSpline(p, hump);
    // The line falls by 0.5 for each unit of x, so at x = 3 it must be at y = 1.5. Evaluating it
    // at the crossing's x has to reproduce the crossing's y.
    EXPECT_NEAR(Math3dArchived::LinearFunction2DFull(q.x, 2, 2, 3, 1.5f), q.y, 1e-3f) << p;
  }
}

TEST(Math3dArchived, ClosestPointsAndLineIntersections) {
  // The nines are filler that no expected answer contains, so they reveal whether a failing call
  // really resets its outputs to zero.
  Vec3 c1{9, 9, 9}, c2{9, 9, 9};
  // The directions (1, 0, 0) and (2, 0, 0) differ only in length, so the lines are parallel and
  // have no single closest pair.
  EXPECT_FALSE(Math3dArchived::ClosestPointsOnTwoLines(c1, c2, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}));
  EXPECT_EQ(c1, Vec3{});
  EXPECT_EQ(c2, Vec3{});
  // Skew lines: the x axis and the line through (3, 0, 1) along y.
  EXPECT_TRUE(Math3dArchived::ClosestPointsOnTwoLines(c1, c2, {-2, 0, 0}, {2, 0, 0}, {3, 5, 1}, {0, -1, 0}));
  // The first line reaches x = 3 after 2.5 times its direction, the second reaches y = 0 after 5
  // times its own. The points stay 1 apart in z.
  EXPECT_TRUE(Near(c1, {3, 0, 0}));
  EXPECT_TRUE(Near(c2, {3, 0, 1}));

  Vec3 hit{9, 9, 9};
  EXPECT_TRUE(Math3dArchived::LineLineIntersection(hit, {0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {0, 1, 0}));
  EXPECT_TRUE(Near(hit, {1, 0, 0}));
  // The same two lines as above, but with the second raised to z = 1. They no longer share a
  // plane, so there is no intersection and the old hit is cleared.
  EXPECT_FALSE(
      Math3dArchived::LineLineIntersection(hit, {0, 0, 0}, {1, 0, 0}, {1, -1, 1}, {0, 1, 0}));  // skew
  EXPECT_EQ(hit, Vec3{});

  // The distance is in units of the direction, applied as a length: exact for a unit direction,
  // short of the plane for a longer one (along (0, 0, 2) towards z = 4 it stops at z = 2).
  EXPECT_TRUE(Math3dArchived::LinePlaneIntersection(hit, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 4}));
  EXPECT_TRUE(Near(hit, {0, 0, 4}));
  EXPECT_TRUE(Math3dArchived::LinePlaneIntersection(hit, {0, 0, 0}, {0, 0, 2}, {0, 0, 1}, {0, 0, 4}));
  EXPECT_TRUE(Near(hit, {0, 0, 2}));
  EXPECT_TRUE(Math3dArchived::LinePlaneIntersection(hit, {1, 1, 0}, {0, 1, 1}, {0, 0, 1}, {0, 0, 4}));
  // The distance comes out as 4, and the direction is rescaled to that length: 4 / sqrt(2) =
  // 2.8284271 in both y and z. The hit therefore stops short of z = 4.
  EXPECT_TRUE(Near(hit, {1, 1 + 2.8284271f, 2.8284271f}));
  // A direction at right angles to the plane's normal never reaches the plane.
  EXPECT_FALSE(Math3dArchived::LinePlaneIntersection(hit, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 4}));
  EXPECT_EQ(hit, Vec3{});

  Vec3 point, dir;
  // The planes z = 2 and x = 3 meet in a line along y, and the cross product of the normals in
  // this order gives +y.
  EXPECT_TRUE(Math3dArchived::PlanePlaneIntersection(point, dir, {0, 0, 1}, {0, 0, 2}, {1, 0, 0}, {3, 0, 0}));
  EXPECT_TRUE(Near(dir, {0, 1, 0}));
  // Just z and x are checked, because every y lies on the line and the choice of point along it is
  // free.
  EXPECT_NEAR(point.z, 2.0f, 1e-5f);
  EXPECT_NEAR(point.x, 3.0f, 1e-5f);
  // Parallel normals have a zero cross product, so no direction exists, although the planes are
  // distinct.
  EXPECT_FALSE(
      Math3dArchived::PlanePlaneIntersection(point, dir, {0, 0, 1}, {0, 0, 0}, {0, 0, 2}, {0, 0, 5}));
  EXPECT_EQ(point, Vec3{});
}

TEST(Math3dArchived, SegmentsAndRectangles) {
  struct Side {
    Vec3 point;
    int side;
  };
  // Side 0 means between the ends, 1 before the first and 2 past the second. The ends differ: the
  // first point itself counts as 1, the second as 0. A point off the line is judged by its
  // position along it.
  const Side sides[] = {{{-1, 0, 0}, 1}, {{0, 0, 0}, 1}, {{1, 0, 0}, 0}, {{2, 0, 0}, 0}, {{2.5f, 3, 0}, 2}};
  for (const Side& s : sides)
    EXPECT_EQ(Math3dArchived::PointOnWhichSideOfLineSegment({0, 0, 0}, {2, 0, 0}, s.point), s.side)
        << s.point.x;
  EXPECT_TRUE(Near(Math3dArchived::ProjectPointOnLineSegment({0, 0, 0}, {2, 0, 0}, {1, 5, 0}), {1, 0, 0}));
  EXPECT_TRUE(Near(Math3dArchived::ProjectPointOnLineSegment({0, 0, 0}, {2, 0, 0}, {-1, 5, 0}), {0, 0, 0}));
  EXPECT_TRUE(Near(Math3dArchived::ProjectPointOnLineSegment({0, 0, 0}, {2, 0, 0}, {7, 5, 0}), {2, 0, 0}));

  struct Crossing {
    Vec3 a1, a2, b1, b2;
    bool expected;
  };
  // The segments need not touch: the last case passes with a gap of 1 in z because both closest
  // points lie within their segments. Touching at the first points gives false and at the second
  // points true, the same uneven treatment of ends as in the table above.
  const Crossing crossings[] = {
      {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}, true},
      {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, -1, 0}, false},  // meet only when extended
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, false},   // touch at both first points
      {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 0}, true},    // touch at both second points
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, false},   // parallel
      {{0, 0, 0}, {2, 0, 0}, {1, -1, 1}, {1, 1, 1}, true},   // closest points within both, 1 apart
  };
  for (const Crossing& c : crossings)
    EXPECT_EQ(Math3dArchived::AreLineSegmentsCrossing(c.a1, c.a2, c.b1, c.b2), c.expected)
        << c.b1.x << c.b1.y;

  // The corners go round the square in order. IsPointInRectangle takes the corner opposite `a` as
  // its second corner, while IsLineInRectangle takes them in this round order.
  const Vec3 a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0};
  struct Inside {
    Vec3 point;
    bool expected;
  };
  // The third point floats 0.3 above the plane and still counts as inside, so distance from the
  // plane is ignored. A point on the edge x = 1 is inside too.
  const Inside points[] = {{{1, 0.5f, 0}, true},
                           {{1.2f, 0.5f, 0}, false},
                           {{0.5f, 0.5f, 0.3f}, true},
                           {{0.5f, -0.1f, 0}, false},
                           {{0.1f, 0.9f, 0}, true}};
  for (const Inside& p : points)
    EXPECT_EQ(Math3dArchived::IsPointInRectangle(p.point, a, c, b, d), p.expected)
        << p.point.x << "," << p.point.y;

  // A long, thin rectangle: the width and height bounds must not be swapped.
  EXPECT_TRUE(Math3dArchived::IsPointInRectangle({3.5f, 0.4f, 0}, a, {4, 0.5f, 0}, {4, 0, 0}, {0, 0.5f, 0}));
  // With the bounds swapped, x would be limited to 0.5 and y to 4, so this point would pass and
  // the one before would fail.
  EXPECT_FALSE(Math3dArchived::IsPointInRectangle({0.2f, 0.7f, 0}, a, {4, 0.5f, 0}, {4, 0, 0}, {0, 0.5f, 0}));

  EXPECT_TRUE(Math3dArchived::IsLineInRectangle({0.5f, 0.5f, 0}, {5, 5, 0}, a, b, c, d));   // one end inside
  EXPECT_TRUE(Math3dArchived::IsLineInRectangle({-1, 0.5f, 0}, {2, 0.5f, 0}, a, b, c, d));  // passes through
  EXPECT_FALSE(Math3dArchived::IsLineInRectangle({-1, 2, 0}, {2, 2, 0}, a, b, c, d));
}

TEST(Math3dArchived, AnglesPlanesAndVectors) {
  // The sign follows the right-hand rule about the normal, so turning the normal over flips it.
  // The result is in degrees.
  EXPECT_NEAR(Math3dArchived::SignedVectorAngle({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 90.0f, 1e-4f);
  EXPECT_NEAR(Math3dArchived::SignedVectorAngle({1, 0, 0}, {0, 1, 0}, {0, 0, -1}), -90.0f, 1e-4f);
  // Opposite vectors have a zero cross product and so no turning direction of their own; the
  // expected answer is +180.
  EXPECT_NEAR(Math3dArchived::SignedVectorAngle({2, 0, 0}, {-3, 0, 0}, {0, 0, 1}), 180.0f, 1e-4f);
  EXPECT_EQ(Math3dArchived::SignedVectorAngle({0, 0, 0}, {0, 1, 0}, {0, 0, 1}), 0.0f);
  // This angle is in radians and measured from the plane, not from its normal, so a vector along
  // the normal gives pi / 2.
  EXPECT_NEAR(Math3dArchived::AngleVectorPlane({0, 0, 1}, {0, 0, 1}), 1.5707964f, 1e-3f);
  EXPECT_NEAR(Math3dArchived::AngleVectorPlane({1, 0, 0}, {0, 0, 1}), 0.0f, 1e-6f);
  EXPECT_NEAR(Math3dArchived::DotProductAngle({1, 0, 0}, {0, 1, 0}), 1.5707964f, 1e-6f);
  EXPECT_EQ(Math3dArchived::DotProductAngle({1, 0, 0}, {1.0000001f, 0, 0}), 0.0f);  // clamped
  // The plain dot product of these vectors is 0. The first is turned a quarter about the normal
  // before multiplying, so the sign tells on which side the second lies.
  EXPECT_FLOAT_EQ(Math3dArchived::SignedDotProduct({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1.0f);

  Vec3 normal, centre;
  Math3dArchived::PlaneFrom3Points(normal, centre, {0, 0, 0}, {3, 0, 0}, {0, 3, 0});
  EXPECT_TRUE(Near(normal, {0, 0, 1}));
  // The centre is the mean of the three corners: (0 + 3 + 0) / 3 = 1 in both x and y.
  EXPECT_TRUE(Near(centre, {1, 1, 0}));
  EXPECT_FLOAT_EQ(Math3dArchived::SignedDistancePlanePoint({0, 0, 1}, {0, 0, 2}, {5, 5, -1}), -3.0f);
  EXPECT_TRUE(Near(Math3dArchived::ProjectPointOnPlane({0, 0, 1}, {0, 0, 2}, {5, 4, -1}), {5, 4, 2}));
  EXPECT_TRUE(Near(Math3dArchived::ProjectVectorOnPlane({0, 1, 0}, {3, 4, 5}), {3, 0, 5}));
  EXPECT_TRUE(Near(Math3dArchived::ProjectPointOnLine({0, 1, 0}, {1, 0, 0}, {4, 7, 2}), {4, 1, 0}));

  EXPECT_TRUE(Near(Math3dArchived::AddVectorLength({3, 4, 0}, 5), {6, 8, 0}));
  // A zero vector has no direction to stretch along, and the result is not-a-number rather than
  // zero, so callers need a nonzero vector.
  EXPECT_TRUE(std::isnan(Math3dArchived::AddVectorLength({0, 0, 0}, 1).x));
  EXPECT_TRUE(Near(Math3dArchived::SetVectorLength({3, 4, 0}, 10), {6, 8, 0}));
  // The line passes through the origin and (2, 5), so at x = 3 it is at 3 * 5 / 2 = 7.5.
  EXPECT_FLOAT_EQ(Math3dArchived::LinearFunction2DBasic(3, 2, 5), 7.5f);
  // The line through (1, 1) and (2, 3) has slope 2, so at x = 3 it is at 1 + 2 * 2 = 5.
  EXPECT_FLOAT_EQ(Math3dArchived::LinearFunction2DFull(3, 1, 1, 2, 3), 5.0f);
}

TEST(Math3dArchived, RotationsAndMatrices) {
  const Quat a = Quat::Euler(10, 50, -20);
  const Quat b = Quat::Euler(-30, 5, 70);
  // Adding multiplies on the right, so the difference must be the inverse of `a` times `b`.
  // Rotations do not commute, and the other order would not lead back to `b`.
  EXPECT_TRUE(SameRotation(Math3dArchived::AddRotation(a, Math3dArchived::SubtractRotation(b, a)), b));
  EXPECT_TRUE(SameRotation(Math3dArchived::AddRotation(a, b), a * b));
  const Vec3 v{1, -2, 0.5f};
  EXPECT_TRUE(Near(
      Math3dArchived::InverseTransformDirectionMath(a, Math3dArchived::TransformDirectionMath(a, v)), v));
  // A vector fixed to a body turned from `from` to `to` turns with it.
  EXPECT_TRUE(Near(Math3dArchived::RotateVectorFromTo(a, b, v), b * (a.Inverse() * v)));
  EXPECT_TRUE(Near(Math3dArchived::GetForwardVector(a), a * Vec3{0, 0, 1}));
  EXPECT_TRUE(Near(Math3dArchived::GetUpVector(a), a * Vec3{0, 1, 0}));
  EXPECT_TRUE(Near(Math3dArchived::GetRightVector(a), a * Vec3{1, 0, 0}));

  // Unit scale keeps the matrix axes at length 1, so the rotation can be read straight from them.
  const engine::Mat4 m = engine::Mat4::TRS({4, 5, 6}, a, {1, 1, 1});
  EXPECT_TRUE(SameRotation(Math3dArchived::QuaternionFromMatrix(m), a));
  EXPECT_TRUE(Near(Math3dArchived::PositionFromMatrix(m), {4, 5, 6}));
}

TEST(Math3dArchived, ObjectPlacement) {
  // The parent is moved and turned and the child is scaled, so a helper that wrote world values
  // into the local fields would miss the targets below.
  engine::Transform parent;
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalRotation(Quat::AngleAxis(30, {0, 0, 1}));
  engine::Transform object;
  object.SetParent(&parent, false);
  object.SetLocalScale({2, 2, 2});

  Math3dArchived::VectorsToTransform(object, {1, 2, 3}, {1, 0, 0}, {0, 1, 0});
  EXPECT_TRUE(Near(object.Position(), {1, 2, 3}, 1e-4f));
  EXPECT_TRUE(Near(object.Forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(object.Up(), {0, 1, 0}));

  // The object's own -y axis (customForward) and +x axis (customUp) land on world +z and +y.
  Math3dArchived::LookRotationExtended(object, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0});
  EXPECT_TRUE(Near(object.Rotation() * Vec3{0, -1, 0}, {0, 0, 1}));
  EXPECT_TRUE(Near(object.Rotation() * Vec3{1, 0, 0}, {0, 1, 0}));

  // A local point of a scaled child under a turned parent lands on the target.
  const Vec3 localCorner{0.5f, 0, 0.25f};
  // The object's own +z must end up along (1, 1, 0) and its own +y along +z, with the corner
  // placed on (-3, 4, 7). The scale of 2 puts that corner (1, 0, 0.5) from the object's origin
  // before turning.
  Math3dArchived::PreciseAlign(object, {1, 1, 0}, {0, 0, 1}, {-3, 4, 7}, {0, 0, 1}, {0, 1, 0}, localCorner);
  EXPECT_TRUE(Near(object.TransformPoint(localCorner), {-3, 4, 7}, 1e-4f));
  EXPECT_TRUE(Near(object.Forward(), Vec3{1, 1, 0}.Normalized()));
  object.SetParent(nullptr, true);
}

TEST(Math3dArchived, PointerDistancesUseTheGivenProjection) {
  // A camera that maps world units to 100 pixels, origin at pixel (400, 300), with depth in z.
  const auto toScreen = [](Vec3 w) { return Vec3{400 + 100 * w.x, 300 + 100 * w.y, 10 + w.z}; };
  // The segment covers pixels (400, 300) to (600, 300), so this pointer is 40 pixels above it. The
  // next one is beyond the end and is measured to (600, 300).
  EXPECT_NEAR(Math3dArchived::MouseDistanceToLine({0, 0, 0}, {2, 0, 0}, toScreen, {450, 340}), 40.0f, 1e-3f);
  EXPECT_NEAR(Math3dArchived::MouseDistanceToLine({0, 0, 0}, {2, 0, 0}, toScreen, {700, 300}), 100.0f, 1e-3f);
  // The centre lands on pixel (500, 400), 30 pixels from the pointer, and the radius of 20 is
  // subtracted as pixels, not scaled by the camera.
  EXPECT_NEAR(Math3dArchived::MouseDistanceToCircle({1, 1, 5}, 20, toScreen, {500, 430}), 10.0f, 1e-3f);
}
