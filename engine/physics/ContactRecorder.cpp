/*
 * Turns Box2D's begin and end callbacks into trigger events queued on the PhysicsWorld, which acts
 * on them once its step is over.
 */
#include "engine/physics/ContactRecorder.h"

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void ContactRecorder::BeginContact(b2Contact* contact) { Record(contact, true); }
void ContactRecorder::EndContact(b2Contact* contact) { Record(contact, false); }

void ContactRecorder::Record(b2Contact* contact, bool begin) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  // One sensor of the two is enough; a pair of solid shapes gives no event.
  if (!fa->IsSensor() && !fb->IsSensor()) return;
  auto* a = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
  auto* b = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
  if (!a || !b) return;
  physics_.RecordContact(*a, *b, begin);
}

}  // namespace engine
