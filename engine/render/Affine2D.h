#pragma once
// A 2D affine map (2x2 linear part and a translation), used to take shape points from an object's
// local space to world space and on to screen pixels in one multiply.
#include "engine/math/Vec.h"

namespace engine {

struct Affine2D {
  // Columns: where the x and y axes go, and where the origin goes.
  Vec2 xAxis{1, 0};
  Vec2 yAxis{0, 1};
  Vec2 origin{};

  [[nodiscard]] constexpr Vec2 Apply(Vec2 p) const { return origin + xAxis * p.x + yAxis * p.y; }
  [[nodiscard]] constexpr Vec2 ApplyVector(Vec2 v) const { return xAxis * v.x + yAxis * v.y; }
  // (this * o).Apply(p) == this->Apply(o.Apply(p)).
  [[nodiscard]] constexpr Affine2D operator*(const Affine2D& o) const {
    return {ApplyVector(o.xAxis), ApplyVector(o.yAxis), Apply(o.origin)};
  }
  // Signed area scale; negative when the map mirrors.
  [[nodiscard]] constexpr float Determinant() const { return xAxis.x * yAxis.y - xAxis.y * yAxis.x; }
};

}  // namespace engine
