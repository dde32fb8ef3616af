/*
 * Makes the waypoint component known to the type registry under its scene name.
 */
#include "game/pilot/PilotTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/pilot/PilotWaypoint.h"

void RegisterPilotTypes() { engine::TypeRegistry::Get().Component<PilotWaypoint>("PilotWaypoint"); }
