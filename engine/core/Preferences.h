#pragma once
// Integer preferences kept across runs in <persistent data>/preferences.json. Every change is
// written at once (atomically), so quitting never loses one.
#include <string>
#include <string_view>

namespace engine {

class Preferences final {
 public:
  [[nodiscard]] static bool HasKey(std::string_view key);
  [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static void DeleteKey(std::string_view key);
  // Forgets the in-memory copy so the next call reads the file again (tests, --data-dir changes).
  static void Reload();
};

}  // namespace engine
