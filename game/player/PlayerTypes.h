#pragma once

// Registers the character, input and floor types that templates and data name ("PlayerCharacter",
// "EngineController", "EngineData", "CharacterInput", "PhysicObject", "FloorBasic", "FloorData").
void RegisterPlayerTypes();
