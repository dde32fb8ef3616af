#pragma once
#include <cstdint>

// The level's play status. The controller sets only Playing; Paused is declared for designers and
// no code sets it.
enum class GamePlayStatus : int32_t { None = 0, Playing = 1, Paused = 2 };
