/*
 * Converts between layer numbers, names and mask bits, taking the names from the current project
 * settings.
 */
#include "engine/data/LayerMask.h"

#include "engine/data/ProjectSettings.h"
#include "engine/platform/Log.h"

namespace engine {

// The range is checked first because shifting a 32-bit value by 32 or more is undefined. Bit(3)
// gives 8.
uint32_t LayerMask::Bit(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("Layer " + std::to_string(layer) + " is outside 0..31");
    return 0;
  }
  return 1u << static_cast<uint32_t>(layer);
}

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers are "" in the settings; an empty name must not find them.
  return name.empty() ? -1 : ProjectSettings::Current().LayerIndex(name);
}

// The check also protects the index: a negative layer would become a huge size_t.
std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  return ProjectSettings::Current().layers[static_cast<size_t>(layer)];
}

// Bits are combined with OR, so repeating a name changes nothing: layers 0 and 4 give 1 | 16 = 17.
uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Error("Layer \"" + std::string(name) + "\" is not named in the project settings");
      continue;
    }
    mask |= 1u << static_cast<uint32_t>(layer);
  }
  return mask;
}

}  // namespace engine
