/*
 * Generates evenly spread sample points and maps them from the unit square to other shapes.
 * GenerateHammersley2D pairs the even steps k / n with GenerateHalton values; the two mapping
 * functions turn such points into directions on a hemisphere around z or positions on a disk.
 * FormBasis supplies the axes for turning z towards a given normal.
 */
#include "game/utils/LowDiscrepancySequence.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathFunctions.h"
#include "engine/platform/Log.h"

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace VantleUtils {
namespace {
using engine::Clamp01;
using engine::kQuarterPi;
using engine::kTwoPi;
}  // namespace

// Mirrors the digits of i in base b behind the point. For i = 6, b = 2 the digits come out as 0,
// 1, 1, giving 0 + 0.25 + 0.125 = 0.375. Zero and negative i give 0.
float LowDiscrepancySequence::GenerateHalton(int i, int b) {
  if (b < 2) {
    // Base 1 never runs out of digits; refuse rather than hang.
    engine::Log::Error("GenerateHalton needs a base of at least 2.");
    return 0.0f;
  }
  float weight = 1.0f;
  float result = 0.0f;
  while (i > 0) {
    weight /= static_cast<float>(b);
    result += weight * static_cast<float>(i % b);
    i /= b;
  }
  return result;
}

std::vector<Vec2> LowDiscrepancySequence::GenerateHammersley2D(int n, int p) {
  std::vector<Vec2> points;
  if (n <= 0) return points;
  if (p < 2) {
    engine::Log::Error("GenerateHammersley2D needs a base of at least 2.");
    return points;
  }
  points.reserve(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k)
    points.push_back({static_cast<float>(k) / static_cast<float>(n), GenerateHalton(k, p)});
  return points;
}

Vec3 LowDiscrepancySequence::SquareToSemisphereCosineDist(float x, float y) {
  const float cx = Clamp01(x);
  const float cy = Clamp01(y);
  // The cosine of theta is sqrt(1 - cx), so x = 0 gives the pole and x = 1 the rim.
  const float theta = std::acos(std::sqrt(1.0f - cx));
  const float phi = kTwoPi * cy;
  const float sx = std::cos(phi) * std::sin(theta);
  const float sy = std::sin(phi) * std::sin(theta);
  // Rounding can push the sum slightly above 1; the max keeps the root from becoming NaN.
  return {sx, sy, std::sqrt(std::max(0.0f, 1.0f - (sx * sx + sy * sy)))};
}

// The diagonals cut the square into four wedges. In each, the larger coordinate gives the radius
// and the ratio of the two the angle, so (1, 0.5) becomes a = 1, b = 0 and lands on (1, 0).
Vec2 LowDiscrepancySequence::ShirleyChiuMapToDisk(Vec2 onSquare) {
  const float a = 2.0f * Clamp01(onSquare.x) - 1.0f;
  const float b = 2.0f * Clamp01(onSquare.y) - 1.0f;
  float r = 0;
  float phi = 0;
  if (a > -b) {
    if (a > b) {
      r = a;
      phi = kQuarterPi * (b / a);
    } else {
      r = b;
      phi = kQuarterPi * (2.0f - a / b);
    }
  } else if (a < b) {
    r = -a;
    phi = kQuarterPi * (4.0f + b / a);
  } else {
    r = -b;
    // The centre, a = b = 0, ends up here; the test avoids 0 / 0.
    phi = b != 0.0f ? kQuarterPi * (6.0f - a / b) : 0.0f;
  }
  return {r * std::cos(phi), r * std::sin(phi)};
}

// Setting the smallest component to 1 tilts t away from n, so their cross product cannot vanish.
// For n = (0, 0, 1), t is (1, 0, 1), b1 is (0, -1, 0) and b2 is (1, 0, 0). The third column is n
// as given, so it must have unit length.
Mat4 FormBasis(Vec3 n) {
  Vec3 t = n.Normalized();
  const float ax = std::fabs(t.x), ay = std::fabs(t.y), az = std::fabs(t.z);
  if (ax <= ay && ax <= az) {
    t.x = 1;
  } else if (ay <= az) {
    t.y = 1;
  } else {
    t.z = 1;
  }
  const Vec3 b1 = Vec3::Cross(t, n).Normalized();
  const Vec3 b2 = Vec3::Cross(n, b1).Normalized();
  return Mat4::FromColumns({b1, 0}, {b2, 0}, {n, 0}, {0, 0, 0, 1});
}

}  // namespace VantleUtils
