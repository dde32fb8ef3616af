/*
 * Holds the larger matrix operations: rotation from a quaternion, projecting a point, determinant,
 * inverse and the finiteness test. Determinant and Inverse both start from the 2x2 minors of
 * ComputeMinors, which Det combines into the determinant and Inverse reuses for its cofactors. No
 * error is returned for a singular matrix; callers of Inverse check the result with IsFinite.
 */
#include "engine/math/Mat4.h"

#include <cmath>

namespace engine {

Mat4 Mat4::Rotate(Quat q) {
  // The formulas below give a pure rotation only for a unit quaternion.
  q = q.Normalized();
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Mat4 r;
  // For a quarter turn about z, z = w = 0.7071, so zz = wz = 0.5: row 0 becomes (0, -1, 0) and row
  // 1 (1, 0, 0), which takes +x to +y.
  r.m[0][0] = 1 - 2 * (yy + zz);
  r.m[0][1] = 2 * (xy - wz);
  r.m[0][2] = 2 * (xz + wy);
  r.m[1][0] = 2 * (xy + wz);
  r.m[1][1] = 1 - 2 * (xx + zz);
  r.m[1][2] = 2 * (yz - wx);
  r.m[2][0] = 2 * (xz - wy);
  r.m[2][1] = 2 * (yz + wx);
  r.m[2][2] = 1 - 2 * (xx + yy);
  r.m[3][3] = 1;
  return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  const Vec4 r = *this * Vec4{p, 1};
  // With w = 0 there is nothing to divide by, and the undivided x, y, z are returned.
  if (r.w == 0.0f) return r.XYZ();
  return r.XYZ() / r.w;
}

namespace {
// The 2x2 minors of rows 0-1 and of rows 2-3, shared by the determinant and the inverse.
struct Minors {
  float s0, s1, s2, s3, s4, s5;  // rows 0 and 1
  float c0, c1, c2, c3, c4, c5;  // rows 2 and 3
};

// Indices 0 to 5 stand for the column pairs 01, 02, 03, 12, 13, 23 in both sets.
Minors ComputeMinors(const float (&a)[4][4]) {
  Minors n{};
  n.s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  n.s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  n.s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  n.s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  n.s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  n.s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  n.c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  n.c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  n.c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  n.c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  n.c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  n.c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  return n;
}

float Det(const Minors& n) {
  // Each minor of the upper rows meets the one of the lower rows over the other two columns, such
  // as s0 (columns 0, 1) with c5 (columns 2, 3).
  return n.s0 * n.c5 - n.s1 * n.c4 + n.s2 * n.c3 + n.s3 * n.c2 - n.s4 * n.c1 + n.s5 * n.c0;
}
}  // namespace

float Mat4::Determinant() const { return Det(ComputeMinors(m)); }

Mat4 Mat4::Inverse() const {
  const auto& a = m;
  const Minors n = ComputeMinors(a);
  // Division by a zero determinant is intended: it marks the singular case with non-finite entries.
  const float inv = 1.0f / Det(n);
  Mat4 r;
  // Entry [r][c] is the cofactor of a[c][r], already transposed. Result columns 0 and 1 use the c
  // minors, columns 2 and 3 the s minors.
  r.m[0][0] = (a[1][1] * n.c5 - a[1][2] * n.c4 + a[1][3] * n.c3) * inv;
  r.m[0][1] = (-a[0][1] * n.c5 + a[0][2] * n.c4 - a[0][3] * n.c3) * inv;
  r.m[0][2] = (a[3][1] * n.s5 - a[3][2] * n.s4 + a[3][3] * n.s3) * inv;
  r.m[0][3] = (-a[2][1] * n.s5 + a[2][2] * n.s4 - a[2][3] * n.s3) * inv;
  r.m[1][0] = (-a[1][0] * n.c5 + a[1][2] * n.c2 - a[1][3] * n.c1) * inv;
  r.m[1][1] = (a[0][0] * n.c5 - a[0][2] * n.c2 + a[0][3] * n.c1) * inv;
  r.m[1][2] = (-a[3][0] * n.s5 + a[3][2] * n.s2 - a[3][3] * n.s1) * inv;
  r.m[1][3] = (a[2][0] * n.s5 - a[2][2] * n.s2 + a[2][3] * n.s1) * inv;
  r.m[2][0] = (a[1][0] * n.c4 - a[1][1] * n.c2 + a[1][3] * n.c0) * inv;
  r.m[2][1] = (-a[0][0] * n.c4 + a[0][1] * n.c2 - a[0][3] * n.c0) * inv;
  r.m[2][2] = (a[3][0] * n.s4 - a[3][1] * n.s2 + a[3][3] * n.s0) * inv;
  r.m[2][3] = (-a[2][0] * n.s4 + a[2][1] * n.s2 - a[2][3] * n.s0) * inv;
  r.m[3][0] = (-a[1][0] * n.c3 + a[1][1] * n.c1 - a[1][2] * n.c0) * inv;
  r.m[3][1] = (a[0][0] * n.c3 - a[0][1] * n.c1 + a[0][2] * n.c0) * inv;
  r.m[3][2] = (-a[3][0] * n.s3 + a[3][1] * n.s1 - a[3][2] * n.s0) * inv;
  r.m[3][3] = (a[2][0] * n.s3 - a[2][1] * n.s1 + a[2][2] * n.s0) * inv;
  return r;
}

bool Mat4::IsFinite() const {
  for (const auto& row : m)
    for (float v : row)
      if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace engine
