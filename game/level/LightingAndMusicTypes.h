#pragma once
// The lighting and music components that data files may name.
void RegisterLightingAndMusicTypes();
