#pragma once
// A box collider: a rectangle of `size` centred on `offset`. Data: "size" [w, h] (default 1 × 1).
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
 public:
  [[nodiscard]] Vec2 Size() const { return size_; }
  // World units before scale; both sides positive and finite.
  void SetSize(Vec2 size);

  void Reflect(FieldVisitor& v) override;

 protected:
  [[nodiscard]] bool BuildPieces(std::vector<Piece>& out, std::string& error) const override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace engine
