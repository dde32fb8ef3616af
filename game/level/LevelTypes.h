#pragma once

// Registers the level-mechanics types that scenes name ("MovePath", "MoveWithCurves",
// "RotateWithCurves", the lighting and music helpers, the circle generator, the trigger zones, ...).
void RegisterLevelTypes();
