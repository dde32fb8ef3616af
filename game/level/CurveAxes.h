#pragma once
// The per-axis clock shared by the curve oscillators.
#include "engine/math/FloatCurve.h"
#include "engine/math/Vec.h"

// Advances each axis's timer by deltaTime, wrapped into its period, and returns each curve read at
// timer / period. An axis with a zero (or non-finite) period keeps its timer and reads 0, so it
// contributes nothing instead of a NaN.
[[nodiscard]] engine::Vec3 AdvanceCurveAxes(engine::Vec3& timer, engine::Vec3 period, float deltaTime,
                                            const engine::FloatCurve& curveX,
                                            const engine::FloatCurve& curveY,
                                            const engine::FloatCurve& curveZ);
