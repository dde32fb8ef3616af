#pragma once
// Integer preferences kept across runs in <config folder>/preferences.json (Paths::ConfigPath). Every
// change is written at once (atomically), so quitting never loses one (a failed write is tried
// again by the next change or Flush); while Paths::PersistentDataInMemory() changes stay in memory
// only. A file an older version left in the persistent data folder is moved over at the first read.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Preferences final {
 public:
  [[nodiscard]] static bool HasKey(std::string_view key);
  [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  // Sets several keys with one write of the file, or none when every value is already stored:
  // each write waits for the disk, so keys that change together are saved together.
  static void SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
  // The same for a list built at run time.
  static void SetInts(std::span<const std::pair<std::string, int>> values);
  static void DeleteKey(std::string_view key);
  // Writes the preferences again when the last write failed (a full disk since freed), so what the
  // player set is on disk before the system may end the game. False when it still fails.
  [[nodiscard]] static bool Flush();
  // Deletes every key that starts with `prefix`, with one write of the file (none when none match).
  static void DeleteKeysStartingWith(std::string_view prefix);
  // Forgets the in-memory copy so the next call reads the file again (tests, --data-dir changes,
  // the end of a run whose changes were kept in memory).
  static void Reload();
  // Changes with every change of the values (a set that stores a new value, a deletion, a reload):
  // a value read while it stays the same is still what GetInt would give.
  [[nodiscard]] static uint64_t Version();
  // Moves the preferences file `from` to `to` in two steps, each safe to be cut off after: a
  // durable copy to `to`, then the removal of `from`. Finding both with the same content (a move
  // cut short) only finishes the removal; a different file already at `to` leaves both as they are,
  // with a warning. True when `from` is gone (or never was). `betweenSteps`, when given, runs after
  // the copy (tests stop the process there).
  static bool MoveFile(const std::string& from, const std::string& to, void (*betweenSteps)() = nullptr);
};

}  // namespace engine
