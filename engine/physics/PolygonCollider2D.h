#pragma once
// A collider made of convex polygons ("pieces"), each of 3 to 8 points in the object's local space
// (moved by `offset`). A concave outline is given as several convex pieces; the collider reports
// one enter and one exit however many of its pieces overlap a trigger. A piece that is not convex,
// has no area, has points closer than Box2D welds, or has more than 8 points is refused with an
// error line and the collider then has no shape.
// Data: "pieces": [{"points": [[x, y], ...]}, ...] (default one unit square).
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D final : public Collider2D {
 public:
  struct Path {
    std::vector<Vec2> points;
    void Reflect(FieldVisitor& v);
  };

  [[nodiscard]] const std::vector<Path>& Pieces() const { return pieces_; }
  void SetPieces(std::vector<Path> pieces);
  // One convex piece.
  void SetPoints(std::vector<Vec2> points);

  void Reflect(FieldVisitor& v) override;

 protected:
  [[nodiscard]] bool BuildPieces(std::vector<Piece>& out, std::string& error) const override;

 private:
  std::vector<Path> pieces_{Path{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}}};
};

}  // namespace engine
