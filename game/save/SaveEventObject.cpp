/*
 * Ties a level object to its entry in the event registry: recording and the replay at level start
 * both go through EventID, so an object must give the same ID in each run to be found again.
 */
#include "game/save/SaveEventObject.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "game/save/SaveEventsManager.h"

void SaveEventObject::Reflect(engine::FieldVisitor& v) {
  v("overrideEventID", overrideEventID);
  v("onLoadOccurred", onLoadOccurred);
}

std::string SaveEventObject::EventID() {
  if (!overrideEventID.empty()) return overrideEventID;
  // Looked up on first need and then kept; while none is found, each call tries again.
  if (!uniqueIDComponent) uniqueIDComponent = GetComponent<UniqueIDComponent>();
  return uniqueIDComponent ? uniqueIDComponent->ID() : std::string();
}

void SaveEventObject::LoadOccurred() { onLoadOccurred.Invoke(); }

void SaveEventObject::SetEventOccured() {
  const std::string id = EventID();
  if (id.empty()) {
    engine::Log::Error("SaveEventObject on \"" + GetGameObject().Name() +
                       "\" has no event ID (no overrideEventID and no UniqueIDComponent); its event is "
                       "not remembered");
    return;
  }
  SaveEventsManager::Instance().SetEventOccured(id);
}
