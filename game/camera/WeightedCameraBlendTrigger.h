#pragma once
// A trigger zone that, while the player character is inside, frames the view as a fixed-weight mix
// of the character's own camera and the zone's own framing: entering pushes the mixing camera onto
// the level's camera controller, leaving removes it. The mix's `t` is the weight of the zone's camera.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/camera/VirtualCamera2DBase.h"
#include "game/camera/VirtualCamera2DTwoBlended.h"

namespace engine {
class Collider2D;
}
class PlayerCharacter;

class WeightedCameraBlendTrigger final : public engine::Component {
 public:
  engine::Ref<VirtualCamera2DBase> secondCameraRef;
  engine::Ref<VirtualCamera2DTwoBlended> blendCameraRef;
  float blendInTime = 1;
  float blendOutTime = 1;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnTriggerEnter(engine::Collider2D& other) override;
  void OnTriggerExit(engine::Collider2D& other) override;

 private:
  // The character whose body the collider belongs to, or null (a loose physics object, say).
  [[nodiscard]] static PlayerCharacter* CharacterOf(const engine::Collider2D& collider);
  void EnterCamera(PlayerCharacter& playerCharacter);
  void ExitCamera();
};
