#pragma once
// Sways an object around the local rotation it had at reset: each axis turns by its own curve over
// its own period, scaled by its magnitude in degrees. Advances in the physics step.
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "game/level/CurveAxes.h"

class RotateWithCurves final : public engine::Component {
 public:
  engine::Vec3 rotateMagnitudeAngle{};
  engine::Vec3 rotatePeriod{1, 1, 1};
  CurveAxes axes;
  engine::Vec3 initialTime{};

  // Takes the current local rotation as the rest pose and sets the timers.
  void ResetMovement();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void FixedUpdate() override;
  void UpdatePosition(float deltaTime);

 private:
  engine::Quat startRotation{};
};
