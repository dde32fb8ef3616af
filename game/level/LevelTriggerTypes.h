#pragma once

// Registers the level's trigger zones and helpers ("LayerTrigger2D", "SwitchCharacterTrigger",
// "ChapterVolumeHelper", "DeathTrigger").
void RegisterLevelTriggerTypes();
