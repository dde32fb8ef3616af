#pragma once
// One method for designer-bound events (a cave zone's Enter, say): fade the global light.
#include "engine/core/Component.h"

class ChangeLightingHelper final : public engine::Component {
 public:
  // ChangeGlobalLighting on the current lighting controller; without one, a warning.
  void ChangeGlobalLight(float intensity);
};
