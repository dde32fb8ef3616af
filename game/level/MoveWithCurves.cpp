#include "game/level/MoveWithCurves.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "game/level/CurveAxes.h"

void MoveWithCurves::Start() { ResetMovement(); }

void MoveWithCurves::FixedUpdate() { UpdatePosition(engine::Time::FixedDeltaTime()); }

void MoveWithCurves::ResetMovement() {
  startLocalPosition = GetTransform().LocalPosition();
  timer = initialTime;
  if (randomInitialTime.x) timer.x = engine::Random::Range(0.0f, movePeriod.x);
  if (randomInitialTime.y) timer.y = engine::Random::Range(0.0f, movePeriod.y);
  if (randomInitialTime.z) timer.z = engine::Random::Range(0.0f, movePeriod.z);
}

void MoveWithCurves::UpdatePosition(float deltaTime) {
  const engine::Vec3 v = AdvanceCurveAxes(timer, movePeriod, deltaTime, curveX, curveY, curveZ);
  GetTransform().SetLocalPosition(
      startLocalPosition + engine::Vec3{v.x * moveMagnitude.x, v.y * moveMagnitude.y, v.z * moveMagnitude.z});
}

void MoveWithCurves::Reflect(engine::FieldVisitor& v) {
  v("moveMagnitude", moveMagnitude);
  v("movePeriod", movePeriod);
  v("curveX", curveX);
  v("curveY", curveY);
  v("curveZ", curveZ);
  v("initialTime", initialTime);
  v("randomInitialTime", randomInitialTime);
}
