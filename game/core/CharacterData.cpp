/*
 * Exposes the character's ID and template to reflection by name.
 */
#include "game/core/CharacterData.h"

void CharacterData::Reflect(engine::FieldVisitor& v) {
  v("characterId", characterId);
  v("characterTemplate", characterTemplate);
}
