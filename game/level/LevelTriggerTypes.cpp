/*
 * Enters four trigger components in the shared TypeRegistry and binds LosePanel and TrySetChapter
 * by name.
 */
#include "game/level/LevelTriggerTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/level/ChapterVolumeHelper.h"
#include "game/level/DeathTrigger.h"
#include "game/level/LayerTrigger2D.h"
#include "game/level/SwitchCharacterTrigger.h"

void RegisterLevelTriggerTypes() {
  auto& registry = engine::TypeRegistry::Get();
  // Registered without its namespace. RegisterLevelTypes repeats these four entries, so a renamed
  // type or method has to be changed in both places.
  registry.Component<VantleUtils::LayerTrigger2D>("LayerTrigger2D");
  registry.Component<SwitchCharacterTrigger>("SwitchCharacterTrigger");
  registry.Component<DeathTrigger>("DeathTrigger").Method("LosePanel", &DeathTrigger::LosePanel);
  registry.Component<ChapterVolumeHelper>("ChapterVolumeHelper")
      .Method("TrySetChapter", &ChapterVolumeHelper::TrySetChapter);
}
