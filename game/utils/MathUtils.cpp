/*
 * Each function here works on its arguments alone and keeps no state; only the weighted pick
 * reaches outside, to the shared random source. The ray test comes in two forms: the short one
 * builds the inverse matrix and hands it to the long one, so a caller with many parallel rays can
 * build it once and call the long one directly.
 */
#include "game/utils/MathUtils.h"

#include <cfloat>
#include <cmath>

#include "engine/platform/Random.h"

using engine::Mat3;
using engine::Vec2;
using engine::Vec3;

namespace VantleUtils {

float MathUtils::Interpolate(float x1, float x2, float t, InterpolateMethod method) {
  if (method == InterpolateMethod::Linear) {
    const float c = t < 0 ? 0 : (t > 1 ? 1 : t);
    return x1 + (x2 - x1) * c;
  }
  // Equal steps of t multiply the result by equal factors: from 1 to 100, t = 0.5 gives 1 * 10 =
  // 10, where the linear branch gives 50.5.
  return std::pow(x1, 1 - t) * std::pow(x2, t);
}

int MathUtils::IndexByChance(std::span<const float> list) {
  float total = 0;
  for (float w : list) total += w;
  const float r = engine::Random::Range(0.0f, total);
  float sum = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    sum += list[i];
    // The first running sum to reach r wins: with weights 1 and 3, a draw of 0.7 picks index 0 and
    // a draw of 2.5 picks index 1.
    if (sum >= r) return static_cast<int>(i);
  }
  return 0;
}

int MathUtils::IndexMax(std::span<const float> list) {
  size_t best = 0;
  for (size_t i = 1; i < list.size(); ++i) {
    // Comparisons with not-a-number are false, so without the second clause a not-a-number first
    // element would stay the best. The strict > keeps the earlier of two equals.
    if (list[i] > list[best] || (std::isnan(list[best]) && !std::isnan(list[i]))) best = i;
  }
  return static_cast<int>(best);
}

Mat3 MathUtils::CreateBarycentricTempMatrix(Vec3 rayDirection, Vec3 p0, Vec3 p1, Vec3 p2) {
  return Mat3{p0 - p1, p0 - p2, rayDirection}.Inverse();
}

std::optional<MathUtils::RayHit> MathUtils::RayTriangleIntersect(const Mat3& barycentricTempMatrix,
                                                                 Vec3 rayOrigin, Vec3 rayDirection, Vec3 p0,
                                                                 Vec3 p1, Vec3 p2) {
  // Solves p0 - origin = beta (p0 - p1) + gamma (p0 - p2) + t direction. Each test is written so
  // that a not-a-number value (a ray parallel to the plane) fails it.
  const Vec3 solved = barycentricTempMatrix * (p0 - rayOrigin);
  const float beta = solved.x;
  const float gamma = solved.y;
  const float t = solved.z;
  // beta and gamma are the weights of p1 and p2, and p0 takes what remains, so a sum above 1 would
  // make p0's weight negative.
  if (!(beta + gamma <= 1 && gamma >= 0 && beta >= 0)) return std::nullopt;
  if (!(t >= 0)) return std::nullopt;

  RayHit hit;
  hit.point = rayOrigin + rayDirection * t;
  hit.distance = t;
  hit.barycentric = {1 - beta - gamma, beta, gamma};
  // The normal follows the winding p0, p1, p2 and is not turned towards the ray.
  const Vec3 n = Vec3::Cross(p1 - p0, p2 - p0);
  const float len2 = n.SqrLength();
  // Tiny but well-formed triangles still get a unit normal; only a vanishing cross product is zero.
  hit.normal = len2 > FLT_MIN ? n / std::sqrt(len2) : Vec3{};
  return hit;
}

std::optional<MathUtils::RayHit> MathUtils::RayTriangleIntersect(Vec3 rayOrigin, Vec3 rayDirection, Vec3 p0,
                                                                 Vec3 p1, Vec3 p2) {
  return RayTriangleIntersect(CreateBarycentricTempMatrix(rayDirection, p0, p1, p2), rayOrigin, rayDirection,
                              p0, p1, p2);
}

std::pair<Vec3, Vec3> MathUtils::GetTriangleAABB(Vec3 p0, Vec3 p1, Vec3 p2) {
  auto lo = [](Vec3 a, Vec3 b) {
    return Vec3{std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
  };
  auto hi = [](Vec3 a, Vec3 b) {
    return Vec3{std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
  };
  return {lo(lo(p0, p1), p2), hi(hi(p0, p1), p2)};
}

std::pair<Vec2, Vec2> MathUtils::GetTriangleAABB(Vec2 p0, Vec2 p1, Vec2 p2) {
  auto lo = [](Vec2 a, Vec2 b) { return Vec2{std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; };
  auto hi = [](Vec2 a, Vec2 b) { return Vec2{std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; };
  return {lo(lo(p0, p1), p2), hi(hi(p0, p1), p2)};
}

}  // namespace VantleUtils
