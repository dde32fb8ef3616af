#pragma once
// Box2D contact listener of a PhysicsWorld. It only writes down which collider pairs with a trigger
// among them began or stopped touching; the PhysicsWorld acts on the list after the step, because
// nothing may change the Box2D world inside its callbacks. Private to engine/physics.
#include <box2d/b2_world_callbacks.h>

namespace engine {

class PhysicsWorld;

class ContactRecorder final : public b2ContactListener {
 public:
  explicit ContactRecorder(PhysicsWorld& physics) : physics_(physics) {}
  ContactRecorder(const ContactRecorder&) = delete;
  ContactRecorder& operator=(const ContactRecorder&) = delete;

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

 private:
  void Record(b2Contact* contact, bool begin);
  PhysicsWorld& physics_;
};

}  // namespace engine
