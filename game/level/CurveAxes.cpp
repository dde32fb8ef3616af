#include "game/level/CurveAxes.h"

#include <cmath>

namespace {

float AdvanceAxis(float& timer, float period, float scale, float deltaTime, const engine::FloatCurve& curve) {
  if (period == 0 || !std::isfinite(period)) return 0;
  timer += deltaTime;
  // Within the period fmod gives the clock back unchanged, and costs as much as reading the curve.
  if (!(std::fabs(timer) < std::fabs(period))) timer = std::fmod(timer, period);
  // Most oscillators move along one axis: the others' curves need not be read.
  return scale == 0 ? 0 : curve.Evaluate(timer / period) * scale;
}

}  // namespace

engine::Vec3 CurveAxes::Advance(engine::Vec3 period, engine::Vec3 scale, float deltaTime) {
  return {AdvanceAxis(timer.x, period.x, scale.x, deltaTime, curveX),
          AdvanceAxis(timer.y, period.y, scale.y, deltaTime, curveY),
          AdvanceAxis(timer.z, period.z, scale.z, deltaTime, curveZ)};
}

void CurveAxes::Reflect(engine::FieldVisitor& v) {
  v("curveX", curveX);
  v("curveY", curveY);
  v("curveZ", curveZ);
}
