/*
 * Sets the object's local position in each physics step to a stored rest position plus the offset
 * that the curve axes give.
 */
#include "game/level/MoveWithCurves.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"

void MoveWithCurves::Start() { ResetMovement(); }

void MoveWithCurves::FixedUpdate() { UpdatePosition(engine::Time::FixedDeltaTime()); }

void MoveWithCurves::ResetMovement() {
  // A reset in mid-motion makes the displaced position the new rest.
  startLocalPosition = GetTransform().LocalPosition();
  engine::Vec3 timer = initialTime;
  // A random start replaces initialTime on this axis only, so copies of an object can move out of
  // step.
  if (randomInitialTime.x) timer.x = engine::Random::Range(0.0f, movePeriod.x);
  if (randomInitialTime.y) timer.y = engine::Random::Range(0.0f, movePeriod.y);
  if (randomInitialTime.z) timer.z = engine::Random::Range(0.0f, movePeriod.z);
  axes.SetTimer(timer);
}

void MoveWithCurves::UpdatePosition(float deltaTime) {
  // Built from the rest position each time, so offsets don't add up.
  GetTransform().SetLocalPosition(startLocalPosition + axes.Advance(movePeriod, moveMagnitude, deltaTime));
}

void MoveWithCurves::Reflect(engine::FieldVisitor& v) {
  v("moveMagnitude", moveMagnitude);
  v("movePeriod", movePeriod);
  axes.Reflect(v);
  v("initialTime", initialTime);
  v("randomInitialTime", randomInitialTime);
}
