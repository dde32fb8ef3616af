#pragma once

// Registers the player and physics types that scenes and data name ("PhysicObject", "FloorBasic",
// "FloorData").
void RegisterPlayerTypes();
