#pragma once
// The program's folders and path joining.
#include <string>
#include <string_view>

namespace engine {

class Paths final {
 public:
  // Kept across runs: SDL's per-user preference folder (~/.local/share/nozzle), or --data-dir.
  // Created on first use. Setters take effect at the next call; an empty dir restores the default.
  // Relative folders are made absolute against the working folder at the time of the call.
  [[nodiscard]] static const std::string& PersistentDataPath();
  static void SetPersistentDataPath(std::string dir);
  // Settings kept across runs: $XDG_CONFIG_HOME/nozzle (~/.config/nozzle), or the persistent data
  // folder when the program chose that one (--data-dir). Created on first use; the setter works as
  // SetPersistentDataPath's.
  [[nodiscard]] static const std::string& ConfigPath();
  static void SetConfigPath(std::string dir);
  // While true, nothing the player keeps across runs is written, wherever its file is: the owners
  // of those files (save assets, preferences) keep their changes in memory and report success. For
  // play that must not cost the player anything, such as the menu's demo. Off at start.
  static void SetPersistentDataInMemory(bool inMemory);
  [[nodiscard]] static bool PersistentDataInMemory();
  // The game's data: the assets folder.
  [[nodiscard]] static const std::string& DataPath();
  static void SetDataPath(std::string dir);
  // May be emptied by the system between runs ($XDG_CACHE_HOME/nozzle or ~/.cache/nozzle).
  [[nodiscard]] static const std::string& TemporaryCachePath();
  static void SetTemporaryCachePath(std::string dir);

  // A new folder of this process's own (mode 0700) in the system's temporary folder, named
  // "<prefix>-XXXXXX"; "" with `error` set when it cannot be made. The caller removes it.
  [[nodiscard]] static std::string NewScratchFolder(std::string_view prefix, std::string& error);

  // `b` alone when it is absolute; `b` when `a` is empty; else a + "/" + b (no doubled separator).
  [[nodiscard]] static std::string Join(std::string_view a, std::string_view b);
  // Finds the assets folder: $NOZZLE_ASSETS, else FindAssetsFolderFrom(the executable's folder).
  [[nodiscard]] static std::string FindAssetsFolder();
  // `assets` in programFolder, then the installed place relative to it (../share/nozzle/assets, or
  // ../share/games/nozzle/assets in the games layout; a build tree links the same place to the
  // source's assets). A candidate counts only when it holds project.json. "" with an error line
  // naming the places tried when none does. No build path is compiled in.
  [[nodiscard]] static std::string FindAssetsFolderFrom(const std::string& programFolder);
};

}  // namespace engine
