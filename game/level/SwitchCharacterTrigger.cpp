/*
 * Switches the player to another character on entry and then destroys its own object. The same
 * removal happens without a switch when the current character already has the wanted ID, checked
 * at Start and again at each character spawn the controller announces.
 */
#include "game/level/SwitchCharacterTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/core/GameController.h"
#include "game/player/PlayerCharacter.h"

void SwitchCharacterTrigger::Reflect(engine::FieldVisitor& v) { v("newCharacterId", newCharacterId); }

void SwitchCharacterTrigger::Start() {
  if (GameController* controller = GameController::Instance())
    controller->initCharacterSpawned.Add(this, [this] { DisableSelfIfNotNeeded(); });
  // The character may have spawned before this subscription, so the present one is checked too.
  DisableSelfIfNotNeeded();
}

void SwitchCharacterTrigger::DisableSelfIfNotNeeded() {
  GameController* controller = GameController::Instance();
  // With no controller or character yet, the zone stays and waits for the spawn event.
  PlayerCharacter* character = controller ? controller->PlayerCharacter() : nullptr;
  if (character && character->CharacterId() == newCharacterId) engine::World::Get().Destroy(GetGameObject());
}

void SwitchCharacterTrigger::OnTriggerEnter(engine::Collider2D& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  GameController* controller = GameController::Instance();
  if (!controller) return;
  controller->SwitchCharacterImmediately(newCharacterId);
  // Marked for destruction, the zone hears no more entries: a second collider of the character
  // entering in the same step does not switch again.
  engine::World::Get().Destroy(GetGameObject());
}

void SwitchCharacterTrigger::OnDestroy() {
  // The callback captures this, so it must not outlive the component.
  if (GameController* controller = GameController::Instance())
    controller->initCharacterSpawned.RemoveAll(this);
}
