#pragma once
// Hammersley and Halton sequences, cosine-weighted hemisphere directions and a basis around a
// normal, for well-spread sample sets.
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"

namespace VantleUtils {

struct LowDiscrepancySequenceProbe;  // test access, defined by the tests only

class LowDiscrepancySequence final {
 public:
  LowDiscrepancySequence() = delete;

  // n points (k / n, radical inverse of k in base p), k = 0 .. n - 1. An empty list for n <= 0,
  // and, with an error logged, for a base below 2.
  [[nodiscard]] static std::vector<engine::Vec2> GenerateHammersley2D(int n, int p);
  // Radical inverse of i in base b: i's base-b digits mirrored behind the point. 0 for i <= 0, and,
  // with an error logged, for a base below 2.
  [[nodiscard]] static float GenerateHalton(int i, int b);
  // Unit direction on the +z hemisphere, cosine-distributed for uniform x, y in [0, 1] (inputs
  // are clamped to that range). z is held at 0 where rounding would take it below.
  [[nodiscard]] static engine::Vec3 SquareToSemisphereCosineDist(float x, float y);

 private:
  friend struct LowDiscrepancySequenceProbe;  // lets the tests reach the disk mapping
  // Shirley-Chiu concentric map of the unit square onto the unit disk.
  [[nodiscard]] static engine::Vec2 ShirleyChiuMapToDisk(engine::Vec2 onSquare);
};

// Matrix whose columns are (b1, 0), (b2, 0), (n, 0), (0, 0, 0, 1), with b1, b2 perpendicular to n;
// for a unit n, (b1, b2, n) is a right-handed orthonormal basis that carries +z onto n.
[[nodiscard]] engine::Mat4 FormBasis(engine::Vec3 n);

}  // namespace VantleUtils
