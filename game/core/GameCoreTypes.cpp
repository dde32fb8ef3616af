#include "game/core/GameCoreTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/BGMManager.h"
#include "game/core/GameInstance.h"

void RegisterGameCoreTypes() {
  auto& registry = engine::TypeRegistry::Get();
  // Wakes before everything else in a scene, so no creation hook meets an unregistered instance.
  registry.Component<GameInstance>("GameInstance")
      .Order(-1000)
      .Method("StartNewGame", &GameInstance::StartNewGame)
      .Method("StartSavedGame", &GameInstance::StartSavedGame);
  registry.Component<BGMManager>("BGMManager");
}
