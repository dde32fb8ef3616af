#pragma once
#include <cstdint>

// How the main level was asked to start; the level controller reads it from the game instance.
enum class StartLevelMode : int32_t {
  None = 0,               // no start was requested: the level was opened directly
  ContinueSavedGame = 1,  // from the save record
  NewGame = 2,            // at the level's start position, after the save was reset
};
