#include "game/camera/WeightedCameraBlendTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/camera/Camera2DController.h"
#include "game/core/GameController.h"
#include "game/player/PlayerCharacter.h"

namespace {
Camera2DController* LevelCameraController() {
  GameController* level = GameController::Instance();
  return level ? level->CameraController() : nullptr;
}
}  // namespace

void WeightedCameraBlendTrigger::Reflect(engine::FieldVisitor& v) {
  v("secondCameraRef", secondCameraRef);
  v("blendCameraRef", blendCameraRef);
  v("blendInTime", blendInTime);
  v("blendOutTime", blendOutTime);
}

PlayerCharacter* WeightedCameraBlendTrigger::CharacterOf(const engine::Collider2D& collider) {
  const engine::Rigidbody2D* body = collider.AttachedRigidbody();
  return body ? body->GetComponent<PlayerCharacter>() : nullptr;
}

void WeightedCameraBlendTrigger::OnTriggerEnter(engine::Collider2D& other) {
  if (PlayerCharacter* character = CharacterOf(other)) EnterCamera(*character);
}

// A character destroyed inside the zone (a character switch) leaves it too: the engine sends the
// exits of a collider that is destroyed, so the mix it pushed is removed, and the new character's
// entry pushes the mix again on its own camera.
void WeightedCameraBlendTrigger::OnTriggerExit(engine::Collider2D& other) {
  if (CharacterOf(other)) ExitCamera();
}

void WeightedCameraBlendTrigger::EnterCamera(PlayerCharacter& playerCharacter) {
  VirtualCamera2DTwoBlended* blend = blendCameraRef.Get();
  Camera2DController* controller = LevelCameraController();
  if (!blend || !controller) return;
  blend->camera2 = secondCameraRef;
  blend->camera1 = playerCharacter.PlayerCamera();
  controller->PushCamera(blend, blendInTime);
}

void WeightedCameraBlendTrigger::ExitCamera() {
  if (Camera2DController* controller = LevelCameraController())
    controller->PopOrRemoveCameraCamera(blendCameraRef.Get(), blendOutTime);
}
