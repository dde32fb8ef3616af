#pragma once
// The level's small visual components: engine flames, spark pops, checkpoint flags and the win
// panel after the ending.
void RegisterEffectTypes();
