#pragma once
// 3x3 float matrix stored as three columns; multiplies column vectors (M * v).
#include "engine/math/Vec.h"

namespace engine {

struct Mat3 {
  Vec3 columns[3]{};

  constexpr Mat3() = default;
  constexpr Mat3(Vec3 c0, Vec3 c1, Vec3 c2) : columns{c0, c1, c2} {}
  static constexpr Mat3 Identity() { return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; }

  // Entry at row r, column c (both 0..2).
  [[nodiscard]] constexpr float At(int r, int c) const {
    const Vec3& col = columns[c];
    return r == 0 ? col.x : (r == 1 ? col.y : col.z);
  }
  [[nodiscard]] constexpr Vec3 Row(int r) const { return {At(r, 0), At(r, 1), At(r, 2)}; }

  constexpr Vec3 operator*(Vec3 v) const { return columns[0] * v.x + columns[1] * v.y + columns[2] * v.z; }
  constexpr Mat3 operator*(const Mat3& o) const {
    return {*this * o.columns[0], *this * o.columns[1], *this * o.columns[2]};
  }
  constexpr bool operator==(const Mat3&) const = default;

  [[nodiscard]] constexpr Mat3 Transposed() const { return {Row(0), Row(1), Row(2)}; }
  [[nodiscard]] constexpr float Determinant() const {
    return Vec3::Dot(columns[0], Vec3::Cross(columns[1], columns[2]));
  }
  // Adjugate over the determinant. A singular matrix gives infinite or not-a-number entries, so
  // any result computed from it fails every ordered comparison.
  [[nodiscard]] Mat3 Inverse() const;
};

}  // namespace engine
