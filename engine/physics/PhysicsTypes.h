#pragma once

namespace engine {
// Registers the physics components with the TypeRegistry so data files can name them:
// Rigidbody2D, Collider2D (for references), BoxCollider2D, CircleCollider2D, PolygonCollider2D,
// EdgeCollider2D and TriggerLogger.
void RegisterPhysicsTypes();
}  // namespace engine
