/*
 * Compares vectors component by component and rotations by their dot product, as gtest results to
 * put inside EXPECT_TRUE.
 */
#pragma once
// Vector and rotation comparisons with a tolerance, reporting the whole value on failure.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

inline testing::AssertionResult Near(engine::Vec3 a, engine::Vec3 b, float eps = 1e-5f) {
  // The tolerance holds per component, not for the distance. A NaN fails its comparison, so it
  // counts as a mismatch.
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                     << b.y << ", " << b.z << ")";
}

inline testing::AssertionResult Near(engine::Vec2 a, engine::Vec2 b, float eps = 1e-5f) {
  return Near(engine::Vec3{a, 0}, engine::Vec3{b, 0}, eps);
}

// Same rotation: q and -q are equal rotations.
inline testing::AssertionResult SameRotation(engine::Quat a, engine::Quat b, float eps = 1e-5f) {
  // Expects unit quaternions, whose dot product is the cosine of half the angle between them. The
  // default eps accepts about 0.009 radians, half a degree.
  if (std::fabs(std::fabs(engine::Quat::Dot(a, b)) - 1.0f) <= eps) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                     << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}
