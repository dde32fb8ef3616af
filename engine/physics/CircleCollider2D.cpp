#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/core/Reflect.h"

namespace engine {

void CircleCollider2D::Reflect(FieldVisitor& v) {
  Collider2D::Reflect(v);
  v("radius", radius_);
}

void CircleCollider2D::SetRadius(float radius) {
  if (!std::isfinite(radius) || radius <= 0) {
    RefuseValue("radius must be positive and finite; it stays as it was");
    return;
  }
  radius_ = radius;
  ShapeChanged();
}

bool CircleCollider2D::BuildPieces(std::vector<Piece>& out, std::string& error) const {
  if (!std::isfinite(radius_) || radius_ <= 0) {
    error = "radius must be positive and finite";
    return false;
  }
  out.push_back({Piece::Kind::Circle, {{0, 0}}, radius_});
  return true;
}

}  // namespace engine
