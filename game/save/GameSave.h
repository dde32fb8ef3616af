#pragma once
// The game's one save asset (assets/data/GameSave.json): the progress record and its JSON file.
#include "game/save/GameSaveData.h"
#include "game/save/SaveFileSOJson.h"

class CheckPoint;

class GameSave final : public SaveFileSOJson<GameSaveData> {
 public:
  // Fills the record in memory from the level as `checkPoint` saves it: the current character's
  // ID, the occurred events, the checkpoint's own pose (never the character's), the token count
  // and the chapter. The file is not written here.
  void UpdateSavedData(const CheckPoint& checkPoint);
};
