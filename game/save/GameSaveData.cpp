/*
 * Names the record's fields for the file and replaces damaged values one at a time, so that one
 * bad number does not cost the rest of the progress.
 */
#include "game/save/GameSaveData.h"

#include <cmath>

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

std::vector<std::string> GameSaveData::RefuseOutOfRange() {
  const GameSaveData defaults;
  std::vector<std::string> refused;
  if (tokenNumber < 0) {
    refused.push_back("tokenNumber: " + std::to_string(tokenNumber) + " is negative");
    tokenNumber = defaults.tokenNumber;
  }
  // Both ends are valid: 0 and 31 stay, while -1 and 32 go back to the default 0.
  if (chapter < 0 || chapter > kMaxChapter) {
    refused.push_back("chapter: " + std::to_string(chapter) + " is outside 0.." +
                      std::to_string(kMaxChapter));
    chapter = defaults.chapter;
  }
  const engine::Vec3 p = savedPosition;
  // Negating the <= tests also refuses NaN, for which each comparison is false; testing for >
  // would let it through. One bad coordinate resets the whole position.
  if (!(std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate &&
        std::fabs(p.z) <= kMaxCoordinate)) {
    refused.push_back("savedPosition: a coordinate lies beyond 1e8 units from the origin");
    savedPosition = defaults.savedPosition;
  }
  return refused;
}
