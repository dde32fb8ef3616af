#pragma once
// The game's one save asset (assets/data/GameSave.json): the progress record and its JSON file.
#include "game/save/GameSaveData.h"
#include "game/save/SaveFileSOJson.h"

class GameSave final : public SaveFileSOJson<GameSaveData> {};
