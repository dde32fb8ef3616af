#pragma once
// A designer event of a trigger zone, handed the collider that caused the phase.
#include "engine/core/EditorEvent.h"
#include "engine/physics/Collider2D.h"

namespace VantleUtils {
class LayerTrigger2D;
using TriggerEvent2D = engine::EditorEvent<LayerTrigger2D, engine::Collider2D&>;
}
