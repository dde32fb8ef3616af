/*
 * Enters the same three lighting and music components as RegisterLightingAndMusicTypes in the
 * shared TypeRegistry, and adds the circle generator.
 */
#include "game/level/MoodTypes.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "game/level/AudioTriggerHelper.h"
#include "game/level/ChangeLightingHelper.h"
#include "game/level/GameLightingController.h"
#include "game/level/SplineShapeGeneratorCircle.h"

void RegisterMoodTypes() {
  auto& registry = engine::TypeRegistry::Get();
  registry.Component<GameLightingController>("GameLightingController")
      .Method("ChangeGlobalLighting", &GameLightingController::ChangeGlobalLighting);
  registry.Component<ChangeLightingHelper>("ChangeLightingHelper")
      .Method("ChangeGlobalLight", &ChangeLightingHelper::ChangeGlobalLight);
  // Registered by type name alone, without a method to call by name. RegisterLevelTypes holds an
  // identical entry.
  registry.Component<SplineShapeGeneratorCircle>("SplineShapeGeneratorCircle");
  registry.Component<AudioTriggerHelper>("AudioTriggerHelper")
      .Method("PlayBGM", &AudioTriggerHelper::PlayBGM);
}
