#pragma once
#include <cstdint>

// The level's play status. The controller sets Playing when the level starts and Ended when its
// ending begins; Paused is declared for designers and no code sets it.
enum class GamePlayStatus : int32_t { None = 0, Playing = 1, Paused = 2, Ended = 3 };
