#pragma once
// Tuning of an engine, shared by every engine that names it: how many physics steps must pass
// between two shots, how strong a shot is and the sound it makes. A fresh asset holds 0, 0 and no
// clip; designers set every value.
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/data/DataAsset.h"
#include "engine/math/Vec.h"

class EngineController;

class EngineData : public engine::DataAsset {
 public:
  int32_t minFixedUpdateBetweenShoots = 0;
  float shootStrength = 0;
  engine::AssetRef<engine::AudioClip> shootClip;

  // One shot of `engine`, inside its physics step: pushes the engine's body at the nozzle along
  // the nozzle's up axis, plays the shot sound and returns the force that was added.
  virtual engine::Vec2 ShootOneInFixedUpdate(EngineController& engine);

  void Reflect(engine::FieldVisitor& v) override;
};
