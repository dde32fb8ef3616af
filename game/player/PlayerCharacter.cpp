#include "game/player/PlayerCharacter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

void PlayerCharacter::Reflect(engine::FieldVisitor& v) {
  v("playerCamera", playerCamera);
  v("engines", engines);
  v("deathAudio", deathAudio);
  // Not part of a template's design: the level controller stamps it on the spawned character.
  // Listed so that state dumps and saves of a running level show which character this is.
  v("CharacterId", characterId_);
}

void PlayerCharacter::TryShoot(int index) {
  if (index < 0 || static_cast<size_t>(index) >= engines.size()) return;
  if (EngineController* engine = engines[static_cast<size_t>(index)].Get()) engine->TryShootOnce();
}

void PlayerCharacter::TryShootAll() {
  for (const auto& engine : engines)
    if (engine) engine->TryShootOnce();
}

void PlayerCharacter::OnDead() {
  if (auto* audio = GetComponent<engine::AudioSource>()) audio->PlayOneShot(deathAudio, 1);
}
