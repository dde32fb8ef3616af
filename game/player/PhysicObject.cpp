/*
 * Keeps the two references floors work through, the body to act on and the floor that claims it,
 * and gives the body its own drags at the start. Awake has to find the body first, since Start
 * sets nothing without one.
 */
#include "game/player/PhysicObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "game/player/FloorBasic.h"

FloorBasic* PhysicObject::CurrentFloor() const { return currentFloor_.Get(); }

// Overwrites any earlier claim unasked. FloorBasic keeps the one-floor rule: it claims only while
// CurrentFloor() is null and clears only its own claim.
void PhysicObject::SetCurrentFloor(FloorBasic* floor) { currentFloor_ = floor; }

engine::Rigidbody2D* PhysicObject::Body() const { return body_.Get(); }

bool PhysicObject::IsClaimedBy(const FloorBasic& floor) const {
  // By handle, so a floor asks this while it is being destroyed too.
  return currentFloor_.GetHandle() == floor.GetHandle();
}

void PhysicObject::Awake() {
  body_ = GetComponent<engine::Rigidbody2D>();
  if (!body_) engine::Log::Error("PhysicObject on \"" + GetGameObject().Name() + "\" has no Rigidbody2D");
}

void PhysicObject::Start() {
  if (engine::Rigidbody2D* body = Body()) {
    body->SetLinearDrag(defaultDrag);
    body->SetAngularDrag(defaultAngularDrag);
  }
}

void PhysicObject::Reflect(engine::FieldVisitor& v) {
  v("defaultDrag", defaultDrag);
  v("defaultAngularDrag", defaultAngularDrag);
}
