#pragma once
// Conversions the curve frames need.
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

class CurveRelatedExtensions final {
 public:
  CurveRelatedExtensions() = delete;

  // (vec.x, vec.y, vec.z, z): the second argument becomes the fourth component.
  [[nodiscard]] static engine::Vec4 ToVector4(engine::Vec3 vec, float z) { return {vec, z}; }

  // Rotation of the upper-left 3x3 of m, by the four square roots with signs taken from the
  // off-diagonal differences. Not normalised, and applied as is to any matrix (a left-handed or
  // degenerate frame still yields a quaternion).
  [[nodiscard]] static engine::Quat ToQuaternion(const engine::Mat4& m);
};
