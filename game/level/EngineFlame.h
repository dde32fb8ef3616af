#pragma once
// The flame under a nozzle: a sprite that flashes at full alpha on every shot (bind the engine's
// onShootOnce to Flash) and fades out over `showTime` seconds. With reduced flashing it only glows.
#include "engine/core/Component.h"
#include "engine/core/ComponentCache.h"

namespace engine {
class SpriteRenderer;
}

class EngineFlame final : public engine::Component {
 public:
  float showTime = 0.18f;

  void Flash();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetAlpha(float alpha);
  float left_ = 0;
  float peak_ = 1;
  // Set every frame of a fade.
  engine::ComponentCache<engine::SpriteRenderer> sprite_;
};
