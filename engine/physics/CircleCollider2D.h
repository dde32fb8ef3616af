#pragma once
// A circle collider of `radius` centred on `offset`; the larger of the x and y scales scales the
// radius. Data: "radius" (default 0.5).
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
 public:
  [[nodiscard]] float Radius() const { return radius_; }
  // Positive and finite.
  void SetRadius(float radius);

  void Reflect(FieldVisitor& v) override;

 protected:
  [[nodiscard]] bool BuildPieces(std::vector<Piece>& out, std::string& error) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
