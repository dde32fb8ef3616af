/*
 * Enters two lighting components and one music component in the shared TypeRegistry, with one
 * bound method for each.
 */
#include "game/level/LightingAndMusicTypes.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "game/level/AudioTriggerHelper.h"
#include "game/level/ChangeLightingHelper.h"
#include "game/level/GameLightingController.h"

void RegisterLightingAndMusicTypes() {
  auto& registry = engine::TypeRegistry::Get();
  // ChangeGlobalLighting here belongs to the controller, while the helper below exposes the
  // similarly named ChangeGlobalLight.
  registry.Component<GameLightingController>("GameLightingController")
      .Method("ChangeGlobalLighting", &GameLightingController::ChangeGlobalLighting);
  registry.Component<ChangeLightingHelper>("ChangeLightingHelper")
      .Method("ChangeGlobalLight", &ChangeLightingHelper::ChangeGlobalLight);
  registry.Component<AudioTriggerHelper>("AudioTriggerHelper")
      .Method("PlayBGM", &AudioTriggerHelper::PlayBGM);
}
