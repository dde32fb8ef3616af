#pragma once
#include <cstdint>

#include "engine/core/Reflect.h"

// Which folder a save file lives under.
enum class SaveFilePathType : int32_t {
  UnderPersistentDataPath = 0,
  UnderDataPath = 1,
  UnderTemporaryCachePath = 2,
  Absolute = 3,  // no root: the file path alone
};

inline std::span<const engine::EnumName> EnumNames(SaveFilePathType) {
  static constexpr engine::EnumName kNames[] = {
      {SaveFilePathType::UnderPersistentDataPath, "UnderPersistentDataPath"},
      {SaveFilePathType::UnderDataPath, "UnderDataPath"},
      {SaveFilePathType::UnderTemporaryCachePath, "UnderTemporaryCachePath"},
      {SaveFilePathType::Absolute, "Absolute"}};
  return kNames;
}
