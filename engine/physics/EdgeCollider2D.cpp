/*
 * Hands its points to Collider2D as a single chain piece, and checks new points before they
 * replace the old.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <string>
#include <utility>

#include "engine/core/Reflect.h"

namespace engine {

void EdgeCollider2D::Reflect(FieldVisitor& v) {
  Collider2D::Reflect(v);
  v("points", points_);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  std::string error;
  // The piece holds a copy, so `points` is still whole for the move below.
  if (!CheckPiece({Piece::Kind::Chain, points, 0}, error)) {
    RefuseValue(error + "; the shape stays as it was");
    return;
  }
  points_ = std::move(points);
  ShapeChanged();
}

bool EdgeCollider2D::BuildPieces(std::vector<Piece>& out, std::string& /*error*/) const {
  out.push_back({Piece::Kind::Chain, points_, 0});
  return true;
}

}  // namespace engine
