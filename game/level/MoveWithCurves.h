#pragma once
// Bobs an object around the local position it had at reset: each axis follows its own curve over
// its own period, scaled by its magnitude. Advances in the physics step.
#include "engine/core/Component.h"
#include "engine/math/Bool3.h"
#include "engine/math/Vec.h"
#include "game/level/CurveAxes.h"

class MoveWithCurves final : public engine::Component {
 public:
  engine::Vec3 moveMagnitude{};
  engine::Vec3 movePeriod{1, 1, 1};
  CurveAxes axes;
  engine::Vec3 initialTime{};
  engine::Bool3 randomInitialTime{};

  // Takes the current local position as the rest pose and sets the timers.
  void ResetMovement();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void FixedUpdate() override;
  void UpdatePosition(float deltaTime);

 private:
  engine::Vec3 startLocalPosition{};
};
