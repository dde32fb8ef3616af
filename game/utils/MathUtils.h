#pragma once
// Interpolation, weighted random choice, shuffles, an integer hash, a ray-triangle test and
// triangle bounds.
#include <concepts>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ranges>
#include <span>
#include <utility>

#include "engine/math/Mat3.h"
#include "engine/math/Vec.h"

namespace VantleUtils {

// A generator whose Range(lo, hi) draws a uniform integer in [lo, hi), such as engine::Rng.
template <typename R>
concept IntRangeSource = requires(R& r, int lo, int hi) {
  { r.Range(lo, hi) } -> std::convertible_to<int>;
};

class MathUtils final {
 public:
  enum class InterpolateMethod { Linear = 0, Log = 1 };

  struct RayHit {
    engine::Vec3 point{};
    engine::Vec3 normal{};       // unit, or zero for a degenerate triangle
    engine::Vec3 barycentric{};  // weights of p0, p1, p2
    float distance = 0;          // ray parameter: point = origin + direction * distance
  };

  MathUtils() = delete;

  // Linear: x1 + (x2 - x1) * t with t clamped to [0, 1]. Log: x1^(1 - t) * x2^t, t not clamped;
  // the endpoints must be positive.
  [[nodiscard]] static float Interpolate(float x1, float x2, float t, InterpolateMethod method);

  // Index drawn with probability proportional to its weight, from the shared random source;
  // 0 for an empty list.
  [[nodiscard]] static int IndexByChance(std::span<const float> list);

  // Index of the largest element, the first one on a tie; not-a-number elements never win
  // unless all are. 0 for an empty list.
  [[nodiscard]] static int IndexMax(std::span<const float> list);

  // Fisher-Yates from the back.
  template <std::ranges::random_access_range L, IntRangeSource R>
  static void Shuffle(L&& list, R& rnd) {
    auto first = std::ranges::begin(list);
    int m = static_cast<int>(std::ranges::size(list));
    while (m > 1) {
      const int j = rnd.Range(0, m);
      --m;
      std::ranges::iter_swap(first + j, first + m);
    }
  }

  // Shuffles the first numberOfElementToShuffle positions (all when it is 0 or less) into a uniform
  // random selection from the whole list; the other positions keep the rest.
  template <std::ranges::random_access_range L, IntRangeSource R>
  static void ShuffleFromStart(L&& list, R& rnd, int numberOfElementToShuffle) {
    auto first = std::ranges::begin(list);
    const int c = static_cast<int>(std::ranges::size(list));
    if (numberOfElementToShuffle <= 0) numberOfElementToShuffle = c;
    for (int i = 0; i < c - 1 && i < numberOfElementToShuffle; ++i) {
      const int j = rnd.Range(i, c);
      std::ranges::iter_swap(first + j, first + i);
    }
  }

  // Thomas Wang's 32-bit integer hash.
  [[nodiscard]] static constexpr uint32_t WangHash(uint32_t n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    return n;
  }

  // Inverse of the matrix with columns (p0 - p1), (p0 - p2), rayDirection. Computed once, it serves
  // every ray of that direction against the triangle.
  [[nodiscard]] static engine::Mat3 CreateBarycentricTempMatrix(engine::Vec3 rayDirection, engine::Vec3 p0,
                                                                engine::Vec3 p1, engine::Vec3 p2);
  // Both faces, edges and vertices count; a ray parallel to the plane never hits.
  [[nodiscard]] static std::optional<RayHit> RayTriangleIntersect(const engine::Mat3& barycentricTempMatrix,
                                                                  engine::Vec3 rayOrigin,
                                                                  engine::Vec3 rayDirection, engine::Vec3 p0,
                                                                  engine::Vec3 p1, engine::Vec3 p2);
  [[nodiscard]] static std::optional<RayHit> RayTriangleIntersect(engine::Vec3 rayOrigin,
                                                                  engine::Vec3 rayDirection, engine::Vec3 p0,
                                                                  engine::Vec3 p1, engine::Vec3 p2);

  // Component-wise (min, max); a not-a-number component is ignored as by fmin and fmax.
  [[nodiscard]] static std::pair<engine::Vec3, engine::Vec3> GetTriangleAABB(engine::Vec3 p0, engine::Vec3 p1,
                                                                             engine::Vec3 p2);
  [[nodiscard]] static std::pair<engine::Vec2, engine::Vec2> GetTriangleAABB(engine::Vec2 p0, engine::Vec2 p1,
                                                                             engine::Vec2 p2);
};

}  // namespace VantleUtils
