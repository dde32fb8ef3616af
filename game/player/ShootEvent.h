#pragma once
// The designer event an engine raises after each shot, with the force it applied.
#include "engine/core/EditorEvent.h"
#include "engine/math/Vec.h"

using ShootEvent = engine::EditorEvent<engine::Vec2>;
