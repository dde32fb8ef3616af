/*
 * Checks the curve sampler against values worked out by hand: positions, the frame and parameter
 * of each sample, the handling of wrong input, and the lookups that interpolate along a finished
 * list. The sampling tests feed control points to the Bezier, B-spline and Catmull-Rom entry
 * points and compare the optional list that comes back, which has no value when the input is
 * refused. The lookup tests build their lists by hand, so they do not depend on the samplers.
 * Refusals are observed through a log capture that has to exist before the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/Log.h"
#include "game/level/CurveRelatedExtensions.h"
#include "game/level/Curves.h"

using engine::Quat;
using engine::Vec3;
using Points = std::vector<Vec3>;

namespace {

// The segment sampler is reserved to Curves and types derived from it.
struct SegmentSampler : Curves {
  using Curves::CoreBezier;
};

// Compares each component on its own. A NaN fails because no comparison with it holds, so a broken
// sample cannot pass.
testing::AssertionResult Near(Vec3 a, Vec3 b, float eps = 1e-5f) {
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                     << b.y << ", " << b.z << ")";
}

// Stricter than comparing rotations: q and -q turn a vector the same way but count as different
// here, so the sign is pinned too.
testing::AssertionResult Near(Quat a, Quat b, float eps = 1e-5f) {
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps &&
      std::fabs(a.w - b.w) <= eps)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                     << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

// Evenly spaced control points make a Bezier move at constant speed, so x is simply 3t: 0.25 gives
// 0.75. Four points also form a single segment or window for all three spline kinds.
const Points kStraight = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};

Curves::CurvePoints PointsAt(const Points& vs) {
  Curves::CurvePoints curve;
  for (const Vec3& v : vs) curve.push_back({v, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 0});
  return curve;
}

}  // namespace

TEST(Curves, StraightBezierSamplesWithACarriedFrame) {
  const auto curve = Curves::EvalBezier(kStraight, 4, {0, 1, 0});
  ASSERT_TRUE(curve.has_value());
  ASSERT_EQ(curve->size(), 5u);
  const float xs[] = {0, 0.75f, 1.5f, 2.25f, 3};
  const float ts[] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (size_t i = 0; i < 5; ++i) {
    const Curves::CurvePoint& p = (*curve)[i];
    EXPECT_TRUE(Near(p.V, {xs[i], 0, 0})) << i;
    EXPECT_FLOAT_EQ(p.t, ts[i]);
    EXPECT_TRUE(Near(p.T, {1, 0, 0})) << i;
    EXPECT_TRUE(Near(p.B, {0, 0, -1})) << i;
    EXPECT_TRUE(Near(p.N, {0, 1, 0})) << i;
    EXPECT_TRUE(Near(p.ToQuaternion(), {-0.5f, 0.5f, 0.5f, 0.5f})) << i;
  }
}

TEST(Curves, InitNormalAlongTheTangentLeavesZeroFrames) {
  // (1, 0, 0) crossed with the tangent (1, 0, 0) is zero, so no plane is defined for the frame. B
  // and N are expected to be zero in all samples, not just the first, yet ToQuaternion still has
  // to return a unit quaternion.
  const auto curve = Curves::EvalBezier(kStraight, 4, {1, 0, 0});
  ASSERT_TRUE(curve.has_value());
  for (const Curves::CurvePoint& p : *curve) {
    EXPECT_TRUE(Near(p.T, {1, 0, 0}));  // V and T stay correct
    EXPECT_EQ(p.B, Vec3{});
    EXPECT_EQ(p.N, Vec3{});
    EXPECT_TRUE(Near(p.ToQuaternion(), {0.5f, 0.5f, 0.5f, 0.5f}));
  }
  EXPECT_TRUE(Near(curve->back().V, {3, 0, 0}));
}

TEST(Curves, ChainedBezierSegmentsShareTheirJoint) {
  const Points p = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, -1, 1}, {5, -1, 2}, {6, 0, 3}};
  const auto curve = Curves::EvalBezier(p, 5, {0, 0, 1});
  ASSERT_TRUE(curve.has_value());
  // Seven points are 3 * 2 + 1, so two segments. Five steps give six samples each, and the joint
  // is stored once: 6 + 5 = 11. It sits at index 5 with the first segment's t of 1; t then starts
  // over, so index 6 has 1/5.
  ASSERT_EQ(curve->size(), 11u);
  EXPECT_TRUE(Near((*curve)[5].V, p[3]));
  EXPECT_FLOAT_EQ((*curve)[5].t, 1.0f);
  EXPECT_FLOAT_EQ((*curve)[6].t, 0.2f);
  EXPECT_TRUE(Near(curve->back().V, p[6]));
  // The second segment is the one sampled on its own from the joint's normal, minus its first sample.
  const auto second = SegmentSampler::CoreBezier(p[3], p[4], p[5], p[6], (*curve)[5].N, 5);
  ASSERT_EQ(second.size(), 6u);
  for (size_t i = 1; i < second.size(); ++i) {
    EXPECT_TRUE(Near((*curve)[5 + i].V, second[i].V));
    EXPECT_TRUE(Near((*curve)[5 + i].N, second[i].N));
    EXPECT_TRUE(Near((*curve)[5 + i].B, second[i].B));
  }
  // Frames stay orthonormal along a bending curve.
  for (const Curves::CurvePoint& q : *curve) {
    EXPECT_NEAR(q.N.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vec3::Dot(q.N, q.T), 0.0f, 1e-5f);
    EXPECT_NEAR(Vec3::Dot(q.B, q.T), 0.0f, 1e-5f);
  }
}

TEST(Curves, CoreBezierCountsSamples) {
  EXPECT_EQ(SegmentSampler::CoreBezier({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 1, 0}, 7).size(), 8u);
  // Steps of -1 means zero samples rather than an error at this level; the public functions refuse
  // such a count.
  EXPECT_TRUE(SegmentSampler::CoreBezier({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 1, 0}, -1).empty());
}

TEST(Curves, WrongControlPointCountsLogAndYieldNoList) {
  struct Case {
    size_t count;
    int kind;  // 0 Bezier, 1 B-spline, 2 Catmull-Rom
    const char* message;
  };
  // A Bezier chain needs a count that leaves 1 when divided by 3: 5 leaves 2, while 3, 6 and 0
  // leave 0. The step count below is valid, so only the number of points can cause the refusal.
  const Case cases[] = {
      {3, 0, "evalBezier must be called with 3n+1 control points."},
      {5, 0, "evalBezier must be called with 3n+1 control points."},
      {6, 0, "evalBezier must be called with 3n+1 control points."},
      {0, 0, "evalBezier must be called with 3n+1 control points."},
      {3, 1, "evalBspline must be called with 4 or more control points."},
      {3, 2, "evalCRspline must be called with 4 or more control points."},
  };
  for (const Case& c : cases) {
    Points p;
    for (size_t i = 0; i < c.count; ++i) p.push_back({static_cast<float>(i), 0, 0});
    engine::LogCapture log;
    std::optional<Curves::CurvePoints> result;
    if (c.kind == 0) result = Curves::EvalBezier(p, 4, {0, 1, 0});
    if (c.kind == 1) result = Curves::EvalBspline(p, 4, false, {0, 1, 0});
    if (c.kind == 2) result = Curves::EvalCRspline(p, 4, {0, 1, 0});
    EXPECT_FALSE(result.has_value()) << c.count;
    ASSERT_EQ(log.Entries().size(), 1u) << c.message;
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].text, c.message);
  }
}

TEST(Curves, StepsBelowOneLogAndYieldNoList) {
  engine::LogCapture log;
  EXPECT_FALSE(Curves::EvalBezier(kStraight, 0, {0, 1, 0}).has_value());
  EXPECT_FALSE(Curves::EvalBspline(kStraight, -3, true, {0, 1, 0}).has_value());
  EXPECT_FALSE(Curves::EvalCRspline(kStraight, 0, {0, 1, 0}).has_value());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
}

TEST(Curves, CatmullRomRunsThroughTheInnerPoints) {
  const Points p = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}, {4, 0, 0}};
  const auto curve = Curves::EvalCRspline(p, 2, {0, 1, 0});
  ASSERT_TRUE(curve.has_value());
  ASSERT_EQ(curve->size(), 5u);
  // The midpoints follow (-P0 + 9 P1 + 9 P2 - P3) / 16. For the second segment y is (0 + 9 + 9 -
  // 0) / 16 = 1.125, so the curve rises above both of its ends.
  const Vec3 vs[] = {{1, 0, 0}, {1.5f, 0.5f, 0}, {2, 1, 0}, {2.5f, 1.125f, 0}, {3, 1, 0}};
  const float ts[] = {0, 0.5f, 1, 0.5f, 1};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(Near((*curve)[i].V, vs[i])) << i;
    EXPECT_FLOAT_EQ((*curve)[i].t, ts[i]) << i;
  }
  // The tangent at an inner point is half the step between its neighbours: ((2, 1, 0) - (0, 0, 0))
  // / 2 = (1, 0.5, 0).
  EXPECT_TRUE(Near(curve->front().T, Vec3{1, 0.5f, 0}.Normalized()));
}

TEST(Curves, BsplineConvertsWindowsAndAveragingDropsTheLastPoint) {
  const Points p = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {6, 1, 0}};
  const auto plain = Curves::EvalBspline(p, 6, false, {0, 0, 1});
  ASSERT_TRUE(plain.has_value());
  ASSERT_EQ(plain->size(), 13u);  // two windows
  // Ends of the first window: (P0 + 4 P1 + P2) / 6 and (P1 + 4 P2 + P3) / 6.
  EXPECT_TRUE(Near(plain->front().V, (p[0] + p[1] * 4 + p[2]) / 6));
  EXPECT_TRUE(Near((*plain)[6].V, (p[1] + p[2] * 4 + p[3]) / 6));
  EXPECT_TRUE(Near(plain->back().V, (p[2] + p[3] * 4 + p[4]) / 6));

  // kStraight is one window, so plain sampling gives steps + 1 points and averaging one less. With
  // one step, a single point remains.
  for (int steps : {1, 3, 8}) {
    EXPECT_EQ(Curves::EvalBspline(kStraight, steps, false, {0, 1, 0})->size(),
              static_cast<size_t>(steps) + 1);
    EXPECT_EQ(Curves::EvalBspline(kStraight, steps, true, {0, 1, 0})->size(), static_cast<size_t>(steps));
  }

  const auto averaged = Curves::EvalBspline(p, 6, true, {0, 0, 1});
  ASSERT_TRUE(averaged.has_value());
  ASSERT_EQ(averaged->size(), 12u);
  for (size_t i = 0; i < averaged->size(); ++i) {
    const Curves::CurvePoint& a = (*averaged)[i];
    EXPECT_TRUE(Near(a.V, (*plain)[i].V));  // positions and parameters stay
    EXPECT_EQ(a.t, (*plain)[i].t);
    EXPECT_NEAR(a.T.Length(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Dot(a.N, a.B), 0.0f, 1e-4f);
  }
}

TEST(Curves, LerpTranslationClampsAndInterpolates) {
  const auto curve = PointsAt({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 10, 0}});
  struct Case {
    float t;
    Vec3 expected;
  };
  // The position in the list is t times 4, the number of gaps: 0.875 * 4 = 3.5, halfway between
  // the last two points. Out-of-range values hold the nearest end, and NaN lands on the first
  // point.
  const Case cases[] = {
      {0.6f, {2.4f, 0, 0}},  // between points 2 and 3, f = 0.4
      {0.875f, {3.5f, 5, 0}},
      {1.0f, {4, 10, 0}},
      {1.5f, {4, 10, 0}},
      {-1.0f, {0, 0, 0}},
      {std::numeric_limits<float>::quiet_NaN(), {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(Curves::LerpTranslation(curve, c.t), c.expected)) << c.t;
  EXPECT_EQ(Curves::LerpTranslation(PointsAt({{7, 8, 9}}), 0.3f), (Vec3{7, 8, 9}));
}

TEST(Curves, LookupsOnAnEmptyListLogEveryCall) {
  engine::LogCapture log;
  const Curves::CurvePoints empty;
  EXPECT_EQ(Curves::LerpTranslation(empty, 0.5f), Vec3{});
  EXPECT_EQ(Curves::LerpTranslation(empty, 0.5f), Vec3{});
  EXPECT_EQ(Curves::LerpOrientation(empty, 0.5f), Quat::Identity());
  // Three calls, three entries: the message is not held back after its first appearance.
  ASSERT_EQ(log.Entries().size(), 3u);
  for (const engine::LogEntry& e : log.Entries()) {
    EXPECT_EQ(e.level, engine::LogLevel::Error);
    EXPECT_EQ(e.text, "Lerped curve has zero point");
  }
}

TEST(Curves, LerpOrientationSlerpsBetweenNeighbouringFrames) {
  // Three frames turning about z: tangent along x, then 45 degrees, then along y.
  Curves::CurvePoints curve;
  for (float deg : {0.0f, 45.0f, 90.0f}) {
    const Quat r = Quat::AngleAxis(deg, {0, 0, 1});
    curve.push_back({{}, r * Vec3{1, 0, 0}, r * Vec3{0, 1, 0}, r * Vec3{0, 0, -1}, 0});
  }
  const Quat first = curve.front().ToQuaternion();
  const Quat last = curve.back().ToQuaternion();
  EXPECT_TRUE(Near(Curves::LerpOrientation(curve, -2.0f), first));
  EXPECT_TRUE(Near(Curves::LerpOrientation(curve, 0.0f), first));
  EXPECT_TRUE(Near(Curves::LerpOrientation(curve, 1.0f), last));
  EXPECT_TRUE(Near(Curves::LerpOrientation(curve, 7.0f), last));
  EXPECT_TRUE(Near(Curves::LerpOrientation(curve, 0.5f), curve[1].ToQuaternion()));
  // A quarter of the way is halfway through the first pair: the tangent is turned 22.5 degrees.
  const Quat quarter = Curves::LerpOrientation(curve, 0.25f);
  const Quat expected = Quat::Slerp(first, curve[1].ToQuaternion(), 0.5f);
  EXPECT_TRUE(Near(quarter, expected));
  // A lookup stuck on the first frame would give an angle of 0; the correct one is 22.5 degrees,
  // well above this bound.
  EXPECT_GT(Quat::Angle(quarter, first), 1.0f);
  EXPECT_TRUE(Near(Curves::LerpOrientation({curve[2]}, 0.1f), last));
}

TEST(Curves, ApproxAndExtensions) {
  EXPECT_TRUE(Curves::Approx({1, 2, 3}, {1.00005f, 2, 3}));
  EXPECT_FALSE(Curves::Approx({1, 2, 3}, {1.001f, 2, 3}));
  EXPECT_EQ(CurveRelatedExtensions::ToVector4({1, 2, 3}, 7), (engine::Vec4{1, 2, 3, 7}));
  // A proper rotation matrix converts back to its quaternion.
  const Quat q = Quat::Euler(20, 40, 60);
  const Quat back = CurveRelatedExtensions::ToQuaternion(engine::Mat4::Rotate(q));
  // The matrix does not keep the quaternion's sign, so the absolute dot product accepts q and -q
  // alike.
  EXPECT_NEAR(std::fabs(Quat::Dot(q, back)), 1.0f, 1e-5f);
}
