#pragma once
// The background-music manager. It lives beside the game instance because the game instance holds
// the reference every music request goes through; it keeps no state of its own.
#include "engine/core/Component.h"

class BGMManager final : public engine::Component {};
