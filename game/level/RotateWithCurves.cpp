/*
 * Turns the object in each physics step by an Euler offset sampled from three curves, laid over
 * the rotation stored by ResetMovement. Start makes that first reset; a later one takes the
 * current, possibly swayed, rotation as the new rest.
 */
#include "game/level/RotateWithCurves.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/level/CurveAxes.h"

void RotateWithCurves::Start() { ResetMovement(); }

void RotateWithCurves::FixedUpdate() { UpdatePosition(engine::Time::FixedDeltaTime()); }

void RotateWithCurves::ResetMovement() {
  startRotation = GetTransform().LocalRotation();
  timer = initialTime;
}

void RotateWithCurves::UpdatePosition(float deltaTime) {
  const engine::Vec3 v = AdvanceCurveAxes(timer, rotatePeriod, deltaTime, curveX, curveY, curveZ);
  // Euler turns about z, then x, then y, applied in the object's own frame.
  const engine::Quat q = engine::Quat::Euler(v.x * rotateMagnitudeAngle.x, v.y * rotateMagnitudeAngle.y,
                                             v.z * rotateMagnitudeAngle.z);
  // Rest rotation first: swapped, the offset would turn about the parent's axes.
  GetTransform().SetLocalRotation(startRotation * q);
}

void RotateWithCurves::Reflect(engine::FieldVisitor& v) {
  v("rotateMagnitudeAngle", rotateMagnitudeAngle);
  v("rotatePeriod", rotatePeriod);
  v("curveX", curveX);
  v("curveY", curveY);
  v("curveZ", curveZ);
  v("initialTime", initialTime);
}
