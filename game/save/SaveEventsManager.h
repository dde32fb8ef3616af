#pragma once
// The registry of one-time events that have occurred in this saved game (a token taken, a door
// opened), by event ID. One per process, made on first use and never replaced, so it lives across
// scene loads; the level start replaces its list with the save record's and each checkpoint copies
// it back into the record.
#include <span>
#include <string>
#include <string_view>
#include <vector>

class SaveEventsManager final {
 public:
  [[nodiscard]] static SaveEventsManager& Instance();

  // The list becomes a copy of `items` (an absent list is an empty span). Empty entries are no
  // event ID and repeats would apply an event twice: each ID is kept once, where it first appears.
  void LoadDataFromSave(std::span<const std::string> items);
  // A copy of the list, for the save record; later events do not change it.
  [[nodiscard]] std::vector<std::string> GetSaveData() const { return occuredEvents; }
  [[nodiscard]] bool CheckEventOccured(std::string_view eventID) const;
  // Appends the ID unless it is already listed (or empty).
  void SetEventOccured(std::string_view eventID);
  // Every active event object whose ID is listed plays its loaded-as-occurred behaviour, in list
  // order. All loaded event objects take part; `sceneName` is not consulted.
  void InitializeEventsInScene(std::string_view sceneName);

 protected:
  std::vector<std::string> occuredEvents;

 private:
  SaveEventsManager() = default;
};
