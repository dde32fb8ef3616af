#include "game/save/SaveTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/save/GameSave.h"

void RegisterSaveTypes() { engine::TypeRegistry::Get().Asset<GameSave>("GameSave"); }
