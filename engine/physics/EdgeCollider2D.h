#pragma once
// An open chain of line segments through `points` (at least 2, in the object's local space, moved
// by `offset`). It collides on both sides and bodies slide over its inner corners without catching.
// It has no area, so it adds no mass. Consecutive points closer than Box2D's linear slop
// (0.005 units) are refused with an error line. Data: "points" (default (-0.5, 0) to (0.5, 0)).
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D final : public Collider2D {
 public:
  [[nodiscard]] const std::vector<Vec2>& Points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

  void Reflect(FieldVisitor& v) override;

 protected:
  [[nodiscard]] bool BuildPieces(std::vector<Piece>& out, std::string& error) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
