#pragma once

// Registers the pilot's types that scenes name ("PilotWaypoint").
void RegisterPilotTypes();
