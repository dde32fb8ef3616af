/*
 * Ties each member of the progress record to its key in the file. The keys are part of the saved
 * format, so a renamed one needs its old name kept as an alias.
 */
#include "game/save/GameSaveData.h"

#include "engine/core/Reflect.h"

void GameSaveData::Reflect(engine::FieldVisitor& v) {
  v("savedPosition", savedPosition);
  v("savedRotation", savedRotation);
  // Older saves named the character ID "savedPlayerCharacterTypeId".
  v({"savedPlayerCharacterId", {"savedPlayerCharacterTypeId"}}, savedPlayerCharacterId);
  v("tokenNumber", tokenNumber);
  v("chapter", chapter);
  v("allowContinuousShoot", allowContinuousShoot);
  v("occuredEvents", occuredEvents);
}
