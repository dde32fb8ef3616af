#include "game/player/EngineController.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Gizmos.h"

void EngineController::Reflect(engine::FieldVisitor& v) {
  v("effectedParent", effectedParent);
  // Scenes saved before the rename call the nozzle "forcePosition".
  v({"forceTransform", {"forcePosition"}}, forceTransform);
  v("engineAudio", engineAudio);
  v("engineData", engineData);
  v("onShootOnce", onShootOnce);
  v("onKeepShootStart", onKeepShootStart);
  v("onKeepShootStop", onKeepShootStop);
}

void EngineController::TryShootOnce() { willShootNext_ = true; }

void EngineController::StartShooting() {
  willShootNext_ = true;
  isKeepShooting_ = true;
  onKeepShootStart.Invoke();
}

void EngineController::StopShooting() {
  willShootNext_ = false;
  isKeepShooting_ = false;
  onKeepShootStop.Invoke();
}

// Every reference is required for a shot. An engine missing one would fault at its first shot, so
// it says which one and stays off instead.
void EngineController::Start() {
  const char* missing = !engineData       ? "engineData"
                        : !effectedParent ? "effectedParent"
                        : !forceTransform ? "forceTransform"
                        : !engineAudio    ? "engineAudio"
                                          : nullptr;
  if (!missing) return;
  engine::Log::Error("EngineController on \"" + GetGameObject().Name() + "\" has no " + missing +
                     "; the engine stays off");
  SetEnabled(false);
}

// The shot gate. A request is consumed by this step whether it fires or not: one that comes too
// soon after the last shot is dropped, not deferred. Continuous fire renews it every step.
void EngineController::FixedUpdate() {
  if (willShootNext_ && skippedCounter >= engineData->minFixedUpdateBetweenShoots) {
    willShootNext_ = isKeepShooting_;
    const engine::Vec2 force = engineData->ShootOneInFixedUpdate(*this);
    onShootOnce.Invoke(force);
    skippedCounter = 0;
  } else {
    ++skippedCounter;
    willShootNext_ = isKeepShooting_;
  }
}

void EngineController::OnDrawGizmos() {
  if (forceTransform) {
    engine::Gizmos::SetColor({0, 1, 0, 1});
    engine::Gizmos::DrawWireSphere(forceTransform->Position(), 0.1f);
  }
  engine::Gizmos::SetColor({1, 0, 0, 1});
  engine::Gizmos::DrawWireSphere(GetTransform().Position(), 0.1f);
}
