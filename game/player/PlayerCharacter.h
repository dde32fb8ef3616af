#pragma once
// The root component of a character template: its engines (in the order the input's buttons
// name them), its own virtual camera and its death sound. The level controller sets CharacterId
// right after it creates the character.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/camera/VirtualCamera2DBase.h"
#include "game/player/EngineController.h"

class PlayerCharacter final : public engine::Component {
 public:
  // Requests a shot from the engine at `index` of the list; an index past the end or an empty or
  // destroyed entry does nothing.
  void TryShoot(int index);
  // Requests a shot from every live engine.
  void TryShootAll();
  // Plays the death sound once on the character's own audio source, stops taking presses and comes
  // nearly to rest: the caller shows the lose panel a beat later, and a dead keeper must not fly
  // or fall off meanwhile.
  void OnDead();

  // The character's own virtual camera, which the level's camera controller shows.
  [[nodiscard]] VirtualCamera2DBase* PlayerCamera() const { return playerCamera.Get(); }
  [[nodiscard]] const std::vector<engine::Ref<EngineController>>& Engines() const { return engines; }
  [[nodiscard]] const std::string& CharacterId() const { return characterId_; }
  void SetCharacterId(std::string id) { characterId_ = std::move(id); }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  engine::AssetRef<engine::AudioClip> deathAudio;

 private:
  engine::Ref<VirtualCamera2DBase> playerCamera;
  std::vector<engine::Ref<EngineController>> engines;
  std::string characterId_;
};
