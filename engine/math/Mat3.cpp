#include "engine/math/Mat3.h"

namespace engine {

Mat3 Mat3::Inverse() const {
  // Rows of the inverse are the cross products of column pairs divided by the determinant.
  const Vec3 r0 = Vec3::Cross(columns[1], columns[2]);
  const Vec3 r1 = Vec3::Cross(columns[2], columns[0]);
  const Vec3 r2 = Vec3::Cross(columns[0], columns[1]);
  const float inv = 1.0f / Vec3::Dot(columns[0], r0);
  const Mat3 rows{r0 * inv, r1 * inv, r2 * inv};
  return rows.Transposed();
}

}  // namespace engine
