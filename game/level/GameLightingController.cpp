/*
 * Keeps one current controller in a static reference and fades its light with a routine that does
 * one step per frame. Each request replaces the running fade, so one target at a time acts on the
 * light.
 */
#include "game/level/GameLightingController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/MathFunctions.h"
#include "engine/platform/Log.h"

engine::Ref<GameLightingController> GameLightingController::instance_;

namespace {
constexpr float kFadeUnitsPerSecond = 2.0f;
}  // namespace

void GameLightingController::Reflect(engine::FieldVisitor& v) { v("globalLight", globalLight); }

void GameLightingController::Awake() { instance_ = engine::Ref<GameLightingController>(this); }

void GameLightingController::OnDestroy() {
  // A newer controller may have taken over already (a scene reload makes it before this one goes).
  if (instance_.Get() == this) instance_ = {};
}

void GameLightingController::ChangeGlobalLighting(float intensity) {
  // Without this, the old fade and the new one would pull the same light toward different targets.
  StopAllRoutines();
  if (!globalLight) {
    engine::Log::Warning("GameLightingController on '" + GetGameObject().Name() +
                         "': no global light to fade");
    return;
  }
  StartRoutine(Fade(intensity));
}

engine::Routine GameLightingController::Fade(float target) {
  // The reference is read again after every wait, so the fade ends quietly if the light is gone by
  // then.
  while (engine::GlobalLight2D* light = globalLight.Get()) {
    const float current = light->intensity;
    if (engine::Approximately(current, target)) co_return;
    // From 1 to 0 takes half a second.
    light->intensity = engine::MoveTowards(current, target, kFadeUnitsPerSecond * engine::Time::DeltaTime());
    co_await engine::NextFrame{};
  }
}
