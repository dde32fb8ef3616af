#include "game/level/CurveRelatedExtensions.h"

#include <algorithm>
#include <cmath>

namespace {
// +1 for zero as well, so a component that is already zero is left alone.
float SignOf(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
}  // namespace

engine::Quat CurveRelatedExtensions::ToQuaternion(const engine::Mat4& mat) {
  const auto& m = mat.m;
  const float w = std::sqrt(std::max(0.0f, 1.0f + m[0][0] + m[1][1] + m[2][2])) / 2.0f;
  float x = std::sqrt(std::max(0.0f, 1.0f + m[0][0] - m[1][1] - m[2][2])) / 2.0f;
  float y = std::sqrt(std::max(0.0f, 1.0f - m[0][0] + m[1][1] - m[2][2])) / 2.0f;
  float z = std::sqrt(std::max(0.0f, 1.0f - m[0][0] - m[1][1] + m[2][2])) / 2.0f;
  x *= SignOf(x * (m[2][1] - m[1][2]));
  y *= SignOf(y * (m[0][2] - m[2][0]));
  z *= SignOf(z * (m[1][0] - m[0][1]));
  return {x, y, z, w};
}
