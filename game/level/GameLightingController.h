#pragma once
// Fades the scene's global 2D light toward a target intensity at a fixed rate of 2 units per
// second of scaled game time. Reached through Instance; the last one created wins.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/GlobalLight2D.h"

class GameLightingController final : public engine::Component {
 public:
  // The current controller, or null.
  [[nodiscard]] static GameLightingController* Instance() { return instance_.Get(); }

  // Stops the fade that runs (it stays where it is) and starts one toward `intensity`. Without a
  // global light: one warning, nothing else.
  void ChangeGlobalLighting(float intensity);

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Fade(float target);

  engine::Ref<engine::GlobalLight2D> globalLight;
  static engine::Ref<GameLightingController> instance_;
};
