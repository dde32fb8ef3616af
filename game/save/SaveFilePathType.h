#pragma once
#include <cstdint>

// Which folder a save file lives under.
enum class SaveFilePathType : int32_t {
  UnderPersistentDataPath = 0,
  UnderDataPath = 1,
  UnderTemporaryCachePath = 2,
  Absolute = 3,  // no root: the file path alone
};
