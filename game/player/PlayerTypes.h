#pragma once

// Registers the character and floor types that templates and data name ("PlayerCharacter",
// "EngineController", "EngineData", "PhysicObject", "FloorBasic", "FloorData").
void RegisterPlayerTypes();
