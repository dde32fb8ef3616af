/*
 * Supplies Collider2D with one circle piece, refusing a radius that is not positive or is too
 * large, both on setting and on building.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsLimits.h"

namespace engine {

void CircleCollider2D::Reflect(FieldVisitor& v) {
  Collider2D::Reflect(v);
  v("radius", radius_);
}

void CircleCollider2D::SetRadius(float radius) {
  if (!(radius > 0 && radius <= PhysicsLimits::kMaxLength)) {
    RefuseValue("radius must be positive and at most 10000 units; it stays as it was");
    return;
  }
  radius_ = radius;
  ShapeChanged();
}

bool CircleCollider2D::BuildPieces(std::vector<Piece>& out, std::string& error) const {
  // Repeats the setter's test, because Reflect exposes radius_ without it; NaN fails too.
  if (!(radius_ > 0 && radius_ <= PhysicsLimits::kMaxLength)) {
    error = "radius must be positive and at most 10000 units";
    return false;
  }
  out.push_back({Piece::Kind::Circle, {{0, 0}}, radius_});
  return true;
}

}  // namespace engine
