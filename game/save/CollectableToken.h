#pragma once
// A token waiting in the level: collecting it adds one to the level's count, plays its sound at
// the scene camera, hides it and records its event, so that once a checkpoint has saved it stays
// collected after a restart or a Continue. What calls Collect() is designer wiring (a trigger zone).
#include "engine/audio/AudioClip.h"
#include "game/save/SaveEventObject.h"

class CollectableToken final : public SaveEventObject {
 public:
  engine::AssetRef<engine::AudioClip> collectedSfx;

  // Counts the token once: a token already collected (two colliders of one character entering in
  // one step) does nothing.
  void Collect();
  // Runs the designer listeners, then hides the token as collected.
  void LoadOccurred() override;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  // Switches the first collider off and deactivates the token's object. `silent` is not consulted.
  void Disappear(bool silent);

 private:
  bool collected_ = false;
};
