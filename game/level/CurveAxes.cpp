#include "game/level/CurveAxes.h"

#include <cmath>

namespace {

float AdvanceAxis(float& timer, float period, float deltaTime, const engine::FloatCurve& curve) {
  if (period == 0 || !std::isfinite(period)) return 0;
  timer = std::fmod(timer + deltaTime, period);
  return curve.Evaluate(timer / period);
}

}  // namespace

engine::Vec3 CurveAxes::Advance(engine::Vec3 period, float deltaTime) {
  return {AdvanceAxis(timer.x, period.x, deltaTime, curveX), AdvanceAxis(timer.y, period.y, deltaTime, curveY),
          AdvanceAxis(timer.z, period.z, deltaTime, curveZ)};
}

void CurveAxes::Reflect(engine::FieldVisitor& v) {
  v("curveX", curveX);
  v("curveY", curveY);
  v("curveZ", curveZ);
}
