/*
 * Turns the error at each step into a control output, then stores that error and the grown
 * integral for the next call.
 */
#include "game/utils/PIDController.h"

namespace VantleUtils {

float PIDController::Step(float target, float lastActualOutput, float deltaT) {
  const float error = target - lastActualOutput;
  const float integral = integratedError_ + error * deltaT;
  const float output = kp_ * error + kd_ * (error - previousError_) / deltaT + ki_ * integral;
  previousError_ = error;
  integratedError_ = integral;
  return output;
}

}  // namespace VantleUtils
