#pragma once
// A short-lived effect (a spark's pop): its sprite grows to `endScale` times its size, rises and
// fades out over `duration` seconds, then its object is destroyed.
#include "engine/core/Component.h"
#include "engine/core/ComponentCache.h"

namespace engine {
class SpriteRenderer;
}

class FadeAndGrow final : public engine::Component {
 public:
  float duration = 0.45f;
  float endScale = 2.2f;
  // World units per second upwards.
  float rise = 1;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  float t_ = 0;
  float startAlpha_ = 1;
  // Faded every frame.
  engine::ComponentCache<engine::SpriteRenderer> sprite_;
};
