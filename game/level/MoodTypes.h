#pragma once
// The lighting, music and shape-authoring components that data files may name.
void RegisterMoodTypes();
