#pragma once
// One engine of a character. Requests (a single shot, or continuous fire) are set by input and
// designer events in per-frame code; in each physics step the shot gate decides whether a request
// becomes a shot, so an engine fires at most once per step and no sooner than its tuning allows.
#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/EditorEvent.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/player/EngineData.h"
#include "game/player/ShootEvent.h"

class EngineController final : public engine::Component {
 public:
  // The body the engine pushes (the character's).
  engine::Ref<engine::Rigidbody2D> effectedParent;
  engine::AssetRef<EngineData> engineData;
  // Raised after every shot with the force that was applied.
  ShootEvent onShootOnce;
  engine::EditorEvent<EngineController> onKeepShootStart;
  engine::EditorEvent<EngineController> onKeepShootStop;

  // The nozzle: the force acts at its world position along its local up axis.
  [[nodiscard]] engine::Transform* ForceTransform() const { return forceTransform.Get(); }
  [[nodiscard]] engine::AudioSource* EngineAudio() const { return engineAudio.Get(); }

  // A shot is requested for the next physics step.
  [[nodiscard]] bool WillShootNext() const { return willShootNext_; }
  [[nodiscard]] bool IsKeepShooting() const { return isKeepShooting_; }
  // Physics steps since the last shot (or since creation).
  [[nodiscard]] int32_t SkippedCounter() const { return skippedCounter; }

  // Requests one shot; the next physics step consumes the request, fired or not.
  void TryShootOnce();
  // Continuous fire: a shot as often as the tuning allows, until StopShooting.
  void StartShooting();
  // Back to idle; a pending request is cancelled with it.
  void StopShooting();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnDrawGizmos() override;

  int32_t skippedCounter = 0;

 private:
  engine::Ref<engine::Transform> forceTransform;
  engine::Ref<engine::AudioSource> engineAudio;
  bool willShootNext_ = false;
  bool isKeepShooting_ = false;
};
