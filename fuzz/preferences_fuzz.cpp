// Feeds arbitrary bytes to the preferences reader as the preferences file: reading never crashes,
// and a preference set afterwards is written and read back together with what was read before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/data/Preferences.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "fuzz/FuzzScratchDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = [] {
    engine::Log::SetPrinting(false);
    engine::Paths::SetPersistentDataPath(FuzzScratchDir());
    return engine::Paths::Join(FuzzScratchDir(), "preferences.json");
  }();
  WriteFuzzFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
  engine::Preferences::Reload();

  // The game's one preference, as the menu reads it.
  constexpr std::string_view kKey = "_ConfirmedPrivacyPolicy_";
  const bool had = engine::Preferences::HasKey(kKey);
  const int before = engine::Preferences::GetInt(kKey);
  engine::Preferences::SetInt("fuzz", 7);

  engine::Preferences::Reload();
  if (engine::Preferences::GetInt("fuzz") != 7) std::abort();
  if (engine::Preferences::HasKey(kKey) != had || engine::Preferences::GetInt(kKey) != before) std::abort();
  return 0;
}
