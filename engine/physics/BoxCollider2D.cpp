/*
 * Supplies Collider2D with a rectangle as a single four-point polygon, checking the sides both
 * when code sets them and again when shapes are built.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsLimits.h"

namespace engine {
namespace {
// Written so that NaN fails.
bool ValidSide(float side) { return side > 0 && side <= PhysicsLimits::kMaxLength; }
}  // namespace

void BoxCollider2D::Reflect(FieldVisitor& v) {
  Collider2D::Reflect(v);
  v("size", size_);
}

void BoxCollider2D::SetSize(Vec2 size) {
  if (!ValidSide(size.x) || !ValidSide(size.y)) {
    RefuseValue("size must be positive and at most 10000 units; it stays as it was");
    return;
  }
  size_ = size;
  ShapeChanged();
}

bool BoxCollider2D::BuildPieces(std::vector<Piece>& out, std::string& error) const {
  // Reflect hands over size_ without SetSize's check, so a bad side can first show up here.
  if (!ValidSide(size_.x) || !ValidSide(size_.y)) {
    error = "size must be positive and at most 10000 units";
    return false;
  }
  const float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
  // Counter-clockwise from the lower left, about the origin; MakeShapes adds the offset.
  out.push_back({Piece::Kind::Polygon, {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}, 0});
  return true;
}

}  // namespace engine
