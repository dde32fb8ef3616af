/*
 * Keeps the occurred events twice, as a list that holds their order and a set that answers
 * lookups. SetEventOccured is the one place that adds to both, which keeps them in step. The saved
 * list has to be loaded before InitializeEventsInScene, which replays only what is listed by then.
 */
#include "game/save/SaveEventsManager.h"

#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/save/SaveEventObject.h"

SaveEventsManager& SaveEventsManager::Instance() {
  static SaveEventsManager instance;
  return instance;
}

void SaveEventsManager::LoadDataFromSave(std::span<const std::string> items) {
  occuredEvents = {};
  occured_.clear();
  occuredEvents.reserve(items.size());
  occured_.reserve(items.size());
  for (const std::string& id : items) SetEventOccured(id);
}

bool SaveEventsManager::CheckEventOccured(std::string_view eventID) const {
  return occured_.contains(eventID);
}

void SaveEventsManager::SetEventOccured(std::string_view eventID) {
  // The set decides whether the ID is new: loading "a", "", "a", "b" leaves the list "a", "b".
  if (eventID.empty() || !occured_.emplace(eventID).second) return;
  occuredEvents.emplace_back(eventID);
}

void SaveEventsManager::InitializeEventsInScene(std::string_view /*sceneName*/) {
  // Held by Ref: a LoadOccurred may destroy other event objects at once.
  std::unordered_map<std::string, engine::Ref<SaveEventObject>> byId;
  for (SaveEventObject* object : engine::World::Get().FindObjectsOfType<SaveEventObject>()) {
    std::string id = object->EventID();
    auto [it, added] = byId.try_emplace(id, object);
    if (!added) {
      engine::Log::Warning("even ID: " + id + "already exist!");
      // The object found last takes over the ID, so one object per ID is replayed. Objects without
      // an ID meet under the empty key, which the list never holds.
      it->second = object;
    }
  }
  for (const std::string& id : occuredEvents) {
    auto it = byId.find(id);
    if (it != byId.end() && it->second) it->second->LoadOccurred();
  }
}
