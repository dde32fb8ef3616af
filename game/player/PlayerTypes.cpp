/*
 * Registers the character, input and floor classes together with the names that data uses for
 * them. Components and data assets go through separate registry calls.
 */
#include "game/player/PlayerTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/player/CharacterInput.h"
#include "game/player/EngineController.h"
#include "game/player/EngineData.h"
#include "game/player/FloorBasic.h"
#include "game/player/FloorData.h"
#include "game/player/PhysicObject.h"
#include "game/player/PlayerCharacter.h"

void RegisterPlayerTypes() {
  auto& registry = engine::TypeRegistry::Get();
  // The strings are what saved data refers to: a renamed C++ class or method can keep its old
  // string, while a changed string no longer matches existing data.
  registry.Component<PlayerCharacter>("PlayerCharacter")
      .Method("TryShoot", &PlayerCharacter::TryShoot)
      .Method("TryShootAll", &PlayerCharacter::TryShootAll)
      .Method("OnDead", &PlayerCharacter::OnDead);
  registry.Component<EngineController>("EngineController")
      .Method("TryShootOnce", &EngineController::TryShootOnce)
      .Method("StartShooting", &EngineController::StartShooting)
      .Method("StopShooting", &EngineController::StopShooting);
  registry.Asset<EngineData>("EngineData");
  // Hands the class's order constant to the registry; the other components here are registered
  // without one.
  registry.Component<CharacterInput>("CharacterInput").Order(CharacterInput::kExecutionOrder);
  registry.Component<PhysicObject>("PhysicObject");
  registry.Component<FloorBasic>("FloorBasic");
  registry.Asset<FloorData>("FloorData");
}
