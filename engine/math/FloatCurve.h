#pragma once
// A designer-drawn curve from a float time to a float value: keyframes joined by cubic Hermite
// segments, each segment shaped by the out-tangent of its first key and the in-tangent of its last
// key (tangents are slopes, value per unit time). Before the first key and after the last key the
// curve holds the end value. An infinite tangent makes its segment a step that holds the first
// key's value until the next key.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  constexpr bool operator==(const Keyframe&) const = default;
};

class FloatCurve final {
 public:
  FloatCurve() = default;  // no keys: evaluates to 0 everywhere
  explicit FloatCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

  // Straight line from (t0, v0) to (t1, v1); a single key when t0 == t1.
  [[nodiscard]] static FloatCurve Linear(float t0, float v0, float t1, float v1);
  // Flat at value from t0 to t1.
  [[nodiscard]] static FloatCurve Constant(float t0, float t1, float value);

  // Value at time. Allocates nothing; cost is logarithmic in the key count.
  [[nodiscard]] float Evaluate(float time) const;

  // The keys, sorted by time. Code that edits them through Keys() must keep them sorted (or call
  // SortKeys() afterwards); SetKeys sorts what it is given.
  [[nodiscard]] std::vector<Keyframe>& Keys() { return keys_; }
  [[nodiscard]] const std::vector<Keyframe>& Keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys);
  void SortKeys();
  void AddKey(Keyframe key);

  bool operator==(const FloatCurve&) const = default;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
