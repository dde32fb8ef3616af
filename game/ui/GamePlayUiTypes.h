#pragma once

// Registers the level HUD's types ("GamePlayUI", "PlayerInputButton").
void RegisterGamePlayUiTypes();
