#pragma once

// Registers the level-mechanics types that scenes name ("MovePath", "MoveWithCurves",
// "RotateWithCurves", ...).
void RegisterLevelTypes();
