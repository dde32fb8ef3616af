#pragma once
// The level's lighthouse: Light (bound to the good ending) swaps its sprite for the lit one, so the
// lamp the keeper flew to is the one that shines.
#include <string>

#include "engine/core/Component.h"

class LighthouseLamp final : public engine::Component {
 public:
  // Asset path of the lit picture, drawn by this object's SpriteRenderer.
  std::string litSprite = "sprites/lighthouse_lit.png";

  void Light();
  [[nodiscard]] bool IsLit() const { return lit_; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  bool lit_ = false;
};
