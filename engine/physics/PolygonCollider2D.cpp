/*
 * Holds a collider's outline as convex pieces and hands them to the base class as polygon shapes.
 * Setters replace the whole list or nothing.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <string>
#include <utility>

#include "engine/core/Reflect.h"

namespace engine {

void PolygonCollider2D::Path::Reflect(FieldVisitor& v) { v("points", points); }

void PolygonCollider2D::Reflect(FieldVisitor& v) {
  Collider2D::Reflect(v);
  v("pieces", pieces_);
}

void PolygonCollider2D::SetPieces(std::vector<Path> pieces) {
  std::string error = pieces.empty() ? "it has no pieces" : "";
  // The first error found skips the remaining checks, so one bad piece among three refuses all
  // three.
  for (const Path& path : pieces)
    if (error.empty()) (void)CheckPiece({Piece::Kind::Polygon, path.points, 0}, error);
  if (!error.empty()) {
    RefuseValue(error + "; the shape stays as it was");
    return;
  }
  // Reached only once every piece has passed, so a refusal leaves the old pieces in place.
  pieces_ = std::move(pieces);
  ShapeChanged();
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  std::vector<Path> pieces;
  pieces.push_back(Path{std::move(points)});
  SetPieces(std::move(pieces));
}

bool PolygonCollider2D::BuildPieces(std::vector<Piece>& out, std::string& error) const {
  // Reflect fills the list without SetPieces' checks, so it can be empty here.
  if (pieces_.empty()) {
    error = "it has no pieces";
    return false;
  }
  for (const Path& path : pieces_) out.push_back({Piece::Kind::Polygon, path.points, 0});
  return true;
}

}  // namespace engine
