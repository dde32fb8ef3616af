/*
 * Carries out a shot the engine's gate has already allowed: direction from the nozzle, push on the
 * body, then sound. The asset keeps no state per engine, so several engines can share it.
 */
#include "game/player/EngineData.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/player/EngineController.h"

void EngineData::Reflect(engine::FieldVisitor& v) {
  v("minFixedUpdateBetweenShoots", minFixedUpdateBetweenShoots);
  v("shootStrength", shootStrength);
  v("shootClip", shootClip);
}

// Uses the engine's references unchecked; EngineController::Start switches off an engine that
// lacks one.
engine::Vec2 EngineData::ShootOneInFixedUpdate(EngineController& engine) {
  const engine::Transform& nozzle = *engine.ForceTransform();
  // Normalised in 3D before z is dropped: a nozzle tilted out of the play plane pushes less.
  const engine::Vec3 direction = nozzle.TransformDirection({0, 1, 0}).Normalized();
  // With strength 100 and a step of 0.02 s an upright nozzle gives {0, 2}; tilted 60 degrees out
  // of the plane it gives {0, 1}.
  const engine::Vec2 force{direction.x * shootStrength * engine::Time::FixedDeltaTime(),
                           direction.y * shootStrength * engine::Time::FixedDeltaTime()};
  const engine::Vec3 at = nozzle.Position();
  engine.effectedParent->AddForceAtPosition(force, {at.x, at.y});
  engine.EngineAudio()->PlayOneShot(shootClip, 1);
  return force;
}
