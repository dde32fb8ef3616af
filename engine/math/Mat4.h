#pragma once
// 4x4 float matrix. Entry m[r][c] is row r, column c; matrices multiply column vectors (M * v),
// so in A * B the transform B applies first. A default-constructed matrix is all zeros.
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

struct Mat4 {
  float m[4][4]{};

  static constexpr Mat4 Identity() {
    Mat4 r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
    return r;
  }
  static constexpr Mat4 FromColumns(Vec4 c0, Vec4 c1, Vec4 c2, Vec4 c3) {
    Mat4 r;
    r.SetColumn(0, c0);
    r.SetColumn(1, c1);
    r.SetColumn(2, c2);
    r.SetColumn(3, c3);
    return r;
  }
  static constexpr Mat4 FromRows(Vec4 r0, Vec4 r1, Vec4 r2, Vec4 r3) {
    Mat4 r;
    r.SetRow(0, r0);
    r.SetRow(1, r1);
    r.SetRow(2, r2);
    r.SetRow(3, r3);
    return r;
  }
  // The rotation matrix of q (q is normalised first).
  static Mat4 Rotate(Quat q);
  static constexpr Mat4 Translate(Vec3 t) {
    Mat4 r = Identity();
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
  }
  static constexpr Mat4 Scale(Vec3 s) {
    Mat4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    r.m[3][3] = 1;
    return r;
  }
  // Scale first, then rotation, then translation.
  static Mat4 TRS(Vec3 t, Quat q, Vec3 s) { return Translate(t) * Rotate(q) * Scale(s); }

  // Row and column indices are 0..3; other indices are undefined behaviour.
  [[nodiscard]] constexpr Vec4 Row(int r) const { return {m[r][0], m[r][1], m[r][2], m[r][3]}; }
  [[nodiscard]] constexpr Vec4 Column(int c) const { return {m[0][c], m[1][c], m[2][c], m[3][c]}; }
  constexpr void SetRow(int r, Vec4 v) {
    m[r][0] = v.x;
    m[r][1] = v.y;
    m[r][2] = v.z;
    m[r][3] = v.w;
  }
  constexpr void SetColumn(int c, Vec4 v) {
    m[0][c] = v.x;
    m[1][c] = v.y;
    m[2][c] = v.z;
    m[3][c] = v.w;
  }

  constexpr Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] + m[i][3] * o.m[3][j];
    return r;
  }
  constexpr Vec4 operator*(Vec4 v) const {
    return {Vec4::Dot(Row(0), v), Vec4::Dot(Row(1), v), Vec4::Dot(Row(2), v), Vec4::Dot(Row(3), v)};
  }
  constexpr bool operator==(const Mat4& o) const {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        if (m[i][j] != o.m[i][j]) return false;
    return true;
  }

  // p as a point (w = 1), divided by the resulting w when that is not 0 (projective matrices).
  [[nodiscard]] Vec3 MultiplyPoint(Vec3 p) const;
  // p as a point through the upper three rows only: for affine matrices, faster than MultiplyPoint.
  [[nodiscard]] constexpr Vec3 MultiplyPoint3x4(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  // v as a direction (w = 0): the translation does not apply.
  [[nodiscard]] constexpr Vec3 MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }

  [[nodiscard]] constexpr Mat4 Transposed() const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
    return r;
  }
  [[nodiscard]] float Determinant() const;
  // General inverse by cofactors. A singular matrix (determinant 0) has no inverse: every entry
  // of the result is then infinite or not-a-number, which a caller can test with IsFinite().
  [[nodiscard]] Mat4 Inverse() const;
  [[nodiscard]] bool IsFinite() const;
};

}  // namespace engine
