#pragma once
// The three axes a curve oscillator shares with the others: each axis's designer curve and its
// clock, which runs over that axis's period and reads the curve at the period's fraction.
#include "engine/core/Reflect.h"
#include "engine/math/FloatCurve.h"
#include "engine/math/Vec.h"

class CurveAxes final {
 public:
  engine::FloatCurve curveX = engine::FloatCurve::Constant(0, 1, 0);
  engine::FloatCurve curveY = engine::FloatCurve::Constant(0, 1, 0);
  engine::FloatCurve curveZ = engine::FloatCurve::Constant(0, 1, 0);

  // Sets each axis's clock (seconds into its period).
  void SetTimer(engine::Vec3 time) { timer = time; }
  // Advances each axis's clock by deltaTime, wrapped into its period, and returns each curve read
  // at timer / period times that axis's scale. An axis with a zero (or non-finite) period keeps its
  // clock and reads 0, so it contributes nothing instead of a NaN; one with a zero scale reads 0
  // while its clock runs on.
  [[nodiscard]] engine::Vec3 Advance(engine::Vec3 period, engine::Vec3 scale, float deltaTime);
  // The three curves, as "curveX", "curveY" and "curveZ" among the oscillator's own fields.
  void Reflect(engine::FieldVisitor& v);

 private:
  engine::Vec3 timer{};
};
