/*
 * Hands a light intensity from a bound event to the current GameLightingController; without one it
 * logs this object's name and leaves the light alone.
 */
#include "game/level/ChangeLightingHelper.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "game/level/GameLightingController.h"

void ChangeLightingHelper::ChangeGlobalLight(float intensity) {
  GameLightingController* controller = GameLightingController::Instance();
  if (!controller) {
    engine::Log::Warning("ChangeLightingHelper on '" + GetGameObject().Name() +
                         "': no GameLightingController in the scene");
    return;
  }
  controller->ChangeGlobalLighting(intensity);
}
