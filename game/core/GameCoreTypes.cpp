#include "game/core/GameCoreTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/BGMManager.h"
#include "game/core/CharacterData.h"
#include "game/core/CharacterStartPosition.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"

void RegisterGameCoreTypes() {
  auto& registry = engine::TypeRegistry::Get();
  // Wakes before everything else in a scene, so no creation hook meets an unregistered instance.
  registry.Component<GameInstance>("GameInstance")
      .Order(-1000)
      .Method("StartNewGame", &GameInstance::StartNewGame)
      .Method("StartSavedGame", &GameInstance::StartSavedGame);
  registry.Component<BGMManager>("BGMManager");
  // Wakes right after the game instance, so level components that subscribe to the controller in
  // their own creation hook find its Instance set.
  registry.Component<GameController>("GameController")
      .Order(GameController::kExecutionOrder)
      .Method("InitGameFromSaved", &GameController::InitGameFromSaved)
      .Method("SwitchCharacterImmediately", &GameController::SwitchCharacterImmediately);
  registry.Component<CharacterStartPosition>("CharacterStartPosition");
  registry.Asset<CharacterData>("CharacterData");
}
