#include "game/player/PlayerCharacter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/player/CharacterInput.h"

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
  if (auto* input = GetComponent<CharacterInput>()) input->SetEnabled(false);
  // Held where it happened, as if the water or the blade had it, so the camera keeps the spot in
  // view through the beat before the lose panel.
  if (auto* body = GetComponent<engine::Rigidbody2D>()) {
    body->SetGravityScale(0.1f);
    body->SetLinearDrag(6);
    body->SetAngularDrag(6);
  }
}
