#pragma once
// Fades a UI subtree: its alpha multiplies the colour alpha of every graphic on its object and
// below (nested groups multiply). With blocksRaycasts false the subtree lets pointers through.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
 public:
  float alpha = 1;  // 0..1; values outside are clamped when drawing
  bool blocksRaycasts = true;

  [[nodiscard]] float Alpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a; }

  void Reflect(FieldVisitor& v) override;
};

}  // namespace engine
