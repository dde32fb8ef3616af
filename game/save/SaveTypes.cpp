/*
 * Ties the type names used in data files to their C++ classes, and names the methods that can be
 * called through the registry.
 */
#include "game/save/SaveTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/save/CheckPoint.h"
#include "game/save/CollectableToken.h"
#include "game/save/GameSave.h"
#include "game/save/SaveEventObject.h"
#include "game/save/UniqueIDComponent.h"

void RegisterSaveTypes() {
  auto& registry = engine::TypeRegistry::Get();
  registry.Asset<GameSave>("GameSave");
  // LoadOccurred is virtual, so a call through this method pointer on a subclass object runs the
  // subclass's override.
  registry.Component<SaveEventObject>("SaveEventObject")
      .Method("SetEventOccured", &SaveEventObject::SetEventOccured)
      .Method("LoadOccurred", &SaveEventObject::LoadOccurred);
  registry.Component<UniqueIDComponent>("UniqueIDComponent");
  registry.Component<CheckPoint>("CheckPoint");
  registry.Component<CollectableToken>("CollectableToken").Method("Collect", &CollectableToken::Collect);
}
