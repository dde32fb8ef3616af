#pragma once
// A proportional-integral-derivative controller. It remembers the last error and the running
// integral between steps; setting either property replaces that memory.

namespace VantleUtils {

class PIDController final {
 public:
  [[nodiscard]] float KD() const { return kd_; }
  [[nodiscard]] float KP() const { return kp_; }
  [[nodiscard]] float KI() const { return ki_; }
  [[nodiscard]] float PreviousError() const { return previousError_; }
  [[nodiscard]] float IntegratedError() const { return integratedError_; }
  void SetKD(float v) { kd_ = v; }
  void SetKP(float v) { kp_ = v; }
  void SetKI(float v) { ki_ = v; }
  void SetPreviousError(float v) { previousError_ = v; }
  void SetIntegratedError(float v) { integratedError_ = v; }

  // Control output for this step; deltaT (seconds) must be positive.
  float Step(float target, float lastActualOutput, float deltaT);

 private:
  float kd_ = 0;
  float kp_ = 0;
  float ki_ = 0;
  float previousError_ = 0;
  float integratedError_ = 0;
};

}  // namespace VantleUtils
