#pragma once
#include <cstdint>
#include <span>

#include "engine/core/Reflect.h"

// How a path mover turns its markers into a curve.
enum class PathMode : int32_t {
  Direct = 0,    // straight lines from marker to marker
  Bezier = 1,    // cubic Bezier segments, 3n + 1 markers
  Bspline = 2,   // uniform cubic B-spline with averaged frames
  CRspline = 3,  // Catmull-Rom through all markers but the first and the last
};

inline std::span<const engine::EnumName> EnumNames(PathMode) {
  static constexpr engine::EnumName kNames[] = {{PathMode::Direct, "Direct"},
                                                {PathMode::Bezier, "Bezier"},
                                                {PathMode::Bspline, "Bspline"},
                                                {PathMode::CRspline, "CRspline"}};
  return kNames;
}
