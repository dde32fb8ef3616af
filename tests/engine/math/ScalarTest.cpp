#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

#include "engine/math/FloatCurve.h"
#include "engine/math/MathFunctions.h"

using engine::FloatCurve;
using engine::Keyframe;

TEST(Approximately, RelativeToTheLargerMagnitudeWithATinyFloor) {
  struct Case {
    float a, b;
    bool expected;
  };
  const Case cases[] = {
      {1.0f, 1.0f, true},         {1.0f, 1.0000005f, true},   // within one part in a million
      {1.0f, 1.00001f, false},    {1e6f, 1e6f + 0.5f, true},  // tolerance scales with the magnitude
      {1e6f, 1e6f + 2.0f, false}, {0.0f, 0.0f, true},
      {0.0f, FLT_TRUE_MIN, true},  // the floor keeps zero comparable
      {0.0f, 1e-30f, false},      {-1.0f, 1.0f, false},
      {0.3f, 0.1f + 0.2f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(engine::Approximately(c.b, c.a), c.expected) << "symmetric";
  }
}

TEST(FloatCurve, LinearAndConstantFactories) {
  const FloatCurve lin = FloatCurve::Linear(0, 0, 1, 1);
  const float ts[] = {-1, 0, 0.25f, 0.5f, 0.9f, 1, 2};
  const float expected[] = {0, 0, 0.25f, 0.5f, 0.9f, 1, 1};  // clamped outside the keys
  for (size_t i = 0; i < std::size(ts); ++i) EXPECT_NEAR(lin.Evaluate(ts[i]), expected[i], 1e-6f) << ts[i];

  const FloatCurve steep = FloatCurve::Linear(2, 10, 4, 0);
  EXPECT_NEAR(steep.Evaluate(3), 5.0f, 1e-5f);
  EXPECT_NEAR(steep.Evaluate(3.5f), 2.5f, 1e-5f);

  const FloatCurve flat = FloatCurve::Constant(0, 1, 0.7f);
  for (float t : ts) EXPECT_FLOAT_EQ(flat.Evaluate(t), 0.7f);
  EXPECT_EQ(FloatCurve::Linear(1, 3, 1, 5).Keys().size(), 1u);
}

TEST(FloatCurve, HermiteSegmentsUseOutAndInTangents) {
  struct Case {
    Keyframe a, b;
    float t, expected;
  };
  const Case cases[] = {
      // Flat tangents: smoothstep, 3s^2 - 2s^3.
      {{0, 0, 0, 0}, {1, 1, 0, 0}, 0.25f, 0.15625f},
      {{0, 0, 0, 0}, {1, 1, 0, 0}, 0.5f, 0.5f},
      // A hump: rising out of the first key, falling into the second.
      {{0, 0, 0, 1}, {1, 0, -1, 0}, 0.5f, 0.25f},
      // Tangents are per unit time: a segment twice as long bends twice as far.
      {{0, 0, 0, 1}, {2, 0, -1, 0}, 1.0f, 0.5f},
      // Only out of a and in of b matter.
      {{0, 0, 99, 0}, {1, 1, 0, 99}, 0.25f, 0.15625f},
      // An infinite tangent steps.
      {{0, 2, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}, 0.99f, 2.0f},
  };
  for (const Case& c : cases) {
    const FloatCurve curve({c.a, c.b});
    EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << c.t;
    EXPECT_FLOAT_EQ(curve.Evaluate(c.a.time), c.a.value);
    EXPECT_FLOAT_EQ(curve.Evaluate(c.b.time), c.b.value);
  }
}

TEST(FloatCurve, EmptySingleAndUnsortedKeys) {
  EXPECT_EQ(FloatCurve{}.Evaluate(0.5f), 0.0f);
  const FloatCurve single({{3, 4, 1, 1}});
  EXPECT_EQ(single.Evaluate(-10), 4.0f);
  EXPECT_EQ(single.Evaluate(10), 4.0f);

  // Keys set out of order are sorted, so the curve still reads left to right.
  FloatCurve curve({{1, 10, 10, 10}, {0, 0, 10, 10}, {2, 10, 0, 0}});
  ASSERT_EQ(curve.Keys().front().time, 0.0f);
  EXPECT_NEAR(curve.Evaluate(0.5f), 5.0f, 1e-5f);
  EXPECT_NEAR(curve.Evaluate(1.5f), 10.0f + 0.125f * 10, 1e-5f);
  curve.AddKey({0.5f, -1, 0, 0});
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), -1.0f);
  EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}
