/*
 * Start stores the rest rotation and loads the timers; each physics step then rebuilds the local
 * rotation from that stored pose and the current curve offsets, so rounding does not pile up from
 * step to step.
 */
#include "game/level/RotateWithCurves.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void RotateWithCurves::Start() { ResetMovement(); }

void RotateWithCurves::FixedUpdate() { UpdatePosition(engine::Time::FixedDeltaTime()); }

void RotateWithCurves::ResetMovement() {
  // Called in mid-sway, this makes the swayed rotation the new rest pose.
  startRotation = GetTransform().LocalRotation();
  axes.SetTimer(initialTime);
}

void RotateWithCurves::UpdatePosition(float deltaTime) {
  const engine::Vec3 v = axes.Advance(rotatePeriod, rotateMagnitudeAngle, deltaTime);
  // Euler turns about z, then x, then y, applied in the object's own frame.
  const engine::Quat q = engine::Quat::Euler(v.x, v.y, v.z);
  GetTransform().SetLocalRotation(startRotation * q);
}

void RotateWithCurves::Reflect(engine::FieldVisitor& v) {
  v("rotateMagnitudeAngle", rotateMagnitudeAngle);
  v("rotatePeriod", rotatePeriod);
  axes.Reflect(v);
  v("initialTime", initialTime);
}
