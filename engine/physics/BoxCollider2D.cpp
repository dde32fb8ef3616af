#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Reflect.h"

namespace engine {

void BoxCollider2D::Reflect(FieldVisitor& v) {
  Collider2D::Reflect(v);
  v("size", size_);
}

void BoxCollider2D::SetSize(Vec2 size) {
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x <= 0 || size.y <= 0) {
    RefuseValue("size must be positive and finite; it stays as it was");
    return;
  }
  size_ = size;
  ShapeChanged();
}

bool BoxCollider2D::BuildPieces(std::vector<Piece>& out, std::string& error) const {
  if (!std::isfinite(size_.x) || !std::isfinite(size_.y) || size_.x <= 0 || size_.y <= 0) {
    error = "size must be positive and finite";
    return false;
  }
  const float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
  out.push_back({Piece::Kind::Polygon, {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}, 0});
  return true;
}

}  // namespace engine
