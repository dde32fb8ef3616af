#pragma once
// The registry of one-time events that have occurred in this saved game (a token taken, a door
// opened), by event ID. One per process, made on first use and never replaced, so it lives across
// scene loads; the level start replaces its list with the save record's and each checkpoint copies
// it back into the record.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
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
  // Appends the ID unless it is already listed (or empty). Constant time, so a save of many
  // events loads in time linear in their number.
  void SetEventOccured(std::string_view eventID);
  // Every active event object whose ID is listed plays its loaded-as-occurred behaviour, in list
  // order. All loaded event objects take part; `sceneName` is not consulted.
  void InitializeEventsInScene(std::string_view sceneName);

 protected:
  std::vector<std::string> occuredEvents;

 private:
  // Looks a string_view up without making a string of it.
  struct IdHash {
    using is_transparent = void;
    size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };
  SaveEventsManager() = default;
  // The IDs of occuredEvents, for CheckEventOccured.
  std::unordered_set<std::string, IdHash, std::equal_to<>> occured_;
};
