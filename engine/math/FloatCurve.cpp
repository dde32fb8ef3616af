#include "engine/math/FloatCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

FloatCurve FloatCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return FloatCurve({{t0, v0, 0, 0}});
  const float slope = (v1 - v0) / (t1 - t0);
  return FloatCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

FloatCurve FloatCurve::Constant(float t0, float t1, float value) {
  if (t0 == t1) return FloatCurve({{t0, value, 0, 0}});
  return FloatCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

void FloatCurve::SetKeys(std::vector<Keyframe> keys) {
  keys_ = std::move(keys);
  SortKeys();
}

void FloatCurve::SortKeys() {
  // Stable, so two keys at one time (a jump) keep the order they were drawn in.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void FloatCurve::AddKey(Keyframe key) {
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, key);
}

float FloatCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  const Keyframe& first = keys_.front();
  const Keyframe& last = keys_.back();
  // The negated test also sends a not-a-number time to the first key.
  if (!(time > first.time)) return first.value;
  if (time >= last.time) return last.value;

  // First key strictly after time; the segment is [k - 1, k].
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float dt = b.time - a.time;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;

  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
