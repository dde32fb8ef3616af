/*
 * Enters the physics components in the shared TypeRegistry; the strings are the names data files
 * use, so changing one breaks files that hold it.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerLogger.h"

namespace engine {

void RegisterPhysicsTypes() {
  TypeRegistry& types = TypeRegistry::Get();
  types.Component<Rigidbody2D>("Rigidbody2D");
  // Abstract, since BuildPieces is pure virtual: no object can be made from this entry itself.
  types.Component<Collider2D>("Collider2D");
  types.Component<BoxCollider2D>("BoxCollider2D");
  types.Component<CircleCollider2D>("CircleCollider2D");
  types.Component<PolygonCollider2D>("PolygonCollider2D");
  types.Component<EdgeCollider2D>("EdgeCollider2D");
  types.Component<TriggerLogger>("TriggerLogger");
}

}  // namespace engine
