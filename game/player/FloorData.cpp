/*
 * Swaps a body's drags for the floor's and back again, called by the floor that tracks the body.
 */
#include "game/player/FloorData.h"

#include "engine/physics/Rigidbody2D.h"
#include "game/player/PhysicObject.h"

void FloorData::OnEnter(PhysicObject& obj) {
  if (engine::Rigidbody2D* body = obj.Body()) {
    body->SetLinearDrag(drag);
    body->SetAngularDrag(angularDrag);
  }
}

// Restores the object's configured defaults, not the values found on entry, so drags set by other
// code are not brought back.
void FloorData::OnExit(PhysicObject& obj) {
  if (engine::Rigidbody2D* body = obj.Body()) {
    body->SetLinearDrag(obj.defaultDrag);
    body->SetAngularDrag(obj.defaultAngularDrag);
  }
}

void FloorData::OnFixedUpdate(PhysicObject& /*insideBody*/) {}

void FloorData::Reflect(engine::FieldVisitor& v) {
  v("drag", drag);
  v("angularDrag", angularDrag);
}
