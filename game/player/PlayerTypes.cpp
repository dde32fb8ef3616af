#include "game/player/PlayerTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/player/FloorBasic.h"
#include "game/player/FloorData.h"
#include "game/player/PhysicObject.h"

void RegisterPlayerTypes() {
  auto& registry = engine::TypeRegistry::Get();
  registry.Component<PhysicObject>("PhysicObject");
  registry.Component<FloorBasic>("FloorBasic");
  registry.Asset<FloorData>("FloorData");
}
