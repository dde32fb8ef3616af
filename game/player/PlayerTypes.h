#pragma once

// Registers the character types that templates name ("PlayerCharacter", "EngineController",
// "EngineData").
void RegisterPlayerTypes();
