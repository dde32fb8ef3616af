#pragma once
// One-dimensional collision formulas. The masses must not sum to zero.
#include <utility>

namespace VantleUtils {

class PhysicsFormula final {
 public:
  PhysicsFormula() = delete;

  // Common velocity of two bodies that stick together.
  [[nodiscard]] static constexpr float CompleteInelasticCollision(float v1, float v2, float m1, float m2) {
    return (v1 * m1 + v2 * m2) / (m1 + m2);
  }

  // Velocities of the two bodies after a perfectly elastic collision.
  [[nodiscard]] static constexpr std::pair<float, float> ElasticCollision(float v1, float v2, float m1,
                                                                          float m2) {
    return {((m1 - m2) * v1 + 2 * m2 * v2) / (m1 + m2), (2 * m1 * v1 + (m2 - m1) * v2) / (m1 + m2)};
  }
};

}  // namespace VantleUtils
