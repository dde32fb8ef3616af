/*
 * Gathers progress from the level controller, the event registry and the checkpoint into the
 * record in memory; CheckPoint calls it before queuing the file write, so that the file gets these
 * values.
 */
#include "game/save/GameSave.h"

#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "game/core/GameController.h"
#include "game/player/PlayerCharacter.h"
#include "game/save/CheckPoint.h"
#include "game/save/SaveEventsManager.h"

void GameSave::UpdateSavedData(const CheckPoint& checkPoint) {
  GameController* controller = GameController::Instance();
  if (!controller || !controller->PlayerCharacter()) {
    engine::Log::Error("GameSave: no level controller with a character; the record is left as it was");
    return;
  }
  // The reference below needs a record to exist. Fields not assigned here, such as
  // allowContinuousShoot, keep their present value.
  if (!CurrentValue()) ResetToDefault();
  GameSaveData& record = *CurrentValue();
  record.savedPlayerCharacterId = controller->PlayerCharacter()->CharacterId();
  record.occuredEvents = SaveEventsManager::Instance().GetSaveData();
  record.savedPosition = checkPoint.GetTransform().Position();
  record.savedRotation = checkPoint.GetTransform().Rotation();
  record.tokenNumber = controller->Token();
  record.chapter = controller->CurrentChapterIndex();
}
