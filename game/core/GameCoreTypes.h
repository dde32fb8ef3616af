#pragma once

// Registers the game-flow types that scenes name ("GameInstance", "BGMManager", "GameController",
// "CharacterStartPosition", "CharacterData").
void RegisterGameCoreTypes();
