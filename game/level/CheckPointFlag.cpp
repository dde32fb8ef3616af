/*
 * Raise does the one-time work and leaves the slide to Update, which shares target_ and t_ with
 * it. Until raised_ is set Update does nothing, and it stops moving the flag once t_ reaches
 * raiseTime.
 */
#include "game/level/CheckPointFlag.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/camera/Camera2DController.h"
#include "game/core/GameController.h"

void CheckPointFlag::Reflect(engine::FieldVisitor& v) {
  v("lowered", lowered);
  v("raised", raised);
  v("chime", chime);
  v("raiseTime", raiseTime);
  v("raiseHeight", raiseHeight);
}

void CheckPointFlag::Raise() {
  if (raised_) return;
  raised_ = true;
  if (engine::GameObject* down = lowered.Get()) down->SetActive(false);
  if (engine::GameObject* up = raised.Get()) {
    // The place set in the scene is where the slide ends, so it is read before the flag is moved
    // down.
    target_ = up->GetTransform().LocalPosition();
    up->GetTransform().SetLocalPosition({target_.x, target_.y - raiseHeight, target_.z});
    up->SetActive(true);
    t_ = 0;
  }
  // Heard where the player looks, as the token's sound is.
  GameController* controller = GameController::Instance();
  Camera2DController* cameras = controller ? controller->CameraController() : nullptr;
  engine::Camera* camera = cameras ? cameras->Camera() : nullptr;
  engine::AudioSource::PlayClipAtPoint(
      chime, camera ? camera->GetTransform().Position() : GetTransform().Position());
}

void CheckPointFlag::Update() {
  engine::GameObject* up = raised.Get();
  if (!raised_ || !up || t_ >= raiseTime) return;
  t_ = std::min(t_ + engine::Time::DeltaTime(), raiseTime);
  const float k = raiseTime > 0 ? t_ / raiseTime : 1.0f;
  // Fast at first, slowing towards the top: halfway, k = 0.5 gives eased = 0.75, so a height of
  // 1.2 leaves the flag 0.3 below its place.
  const float eased = 1 - (1 - k) * (1 - k);
  up->GetTransform().SetLocalPosition({target_.x, target_.y - raiseHeight * (1 - eased), target_.z});
}
