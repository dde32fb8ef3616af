/*
 * Takes a token out of the level in two ways that end in the same hidden state. Collect counts it,
 * plays the sound and records the event; LoadOccurred only hides it, because the save record
 * carries the token count beside the event list. Both set collected_, so a later Collect changes
 * nothing.
 */
#include "game/save/CollectableToken.h"

#include <cstdint>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "game/camera/Camera2DController.h"
#include "game/core/GameController.h"

void CollectableToken::Reflect(engine::FieldVisitor& v) {
  SaveEventObject::Reflect(v);
  v("collectedSfx", collectedSfx);
}

void CollectableToken::Collect() {
  if (collected_) return;
  GameController* controller = GameController::Instance();
  if (!controller) {
    engine::Log::Error("CollectableToken \"" + GetGameObject().Name() +
                       "\": no level controller to count it");
    return;
  }
  // Set only once there is a controller to count with, so a failed attempt leaves the token
  // collectable.
  collected_ = true;
  // A count restored at the largest number stays there rather than wrapping.
  if (controller->Token() < std::numeric_limits<int32_t>::max())
    controller->SetToken(controller->Token() + 1);
  Camera2DController* cameras = controller->CameraController();
  engine::Camera* camera = cameras ? cameras->Camera() : nullptr;
  const engine::Vec3 at = camera ? camera->GetTransform().Position() : GetTransform().Position();
  // Played at a point, not from a source on this object, which the next call deactivates.
  engine::AudioSource::PlayClipAtPoint(collectedSfx, at);
  Disappear(false);
  SetEventOccured();
}

void CollectableToken::LoadOccurred() {
  SaveEventObject::LoadOccurred();
  collected_ = true;
  Disappear(false);
}

void CollectableToken::Disappear(bool /*silent*/) {
  if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
  GetGameObject().SetActive(false);
}
