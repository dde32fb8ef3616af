#pragma once
// The designer event an engine raises after each shot, with the force it applied.
#include "engine/core/EditorEvent.h"
#include "engine/math/Vec.h"

class EngineController;
using ShootEvent = engine::EditorEvent<EngineController, engine::Vec2>;
